// The failure report of the token handler.
#pragma once

#include <exception>

#include "platform/console.hpp"

namespace jwtmint::app {

// Writes "Error: " and the failure's message as one red line on standard
// error. A failed write raises its own failure, leaving the colour set.
void ReportFailure(platform::Console& console, const std::exception& failure);

}  // namespace jwtmint::app
