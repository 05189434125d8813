// Helpers shared by the POSIX side of the platform layer.
#pragma once

#include <cstring>

#include "platform/text.hpp"

namespace jwtmint::platform::posix {

// The system's message for an errno value.
inline Text SystemMessage(int error) { return FromUtf8(std::strerror(error)); }

}  // namespace jwtmint::platform::posix
