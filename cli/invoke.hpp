// The facility's invocation: reads and validates the arguments, then runs
// its steps in order until one takes over.
#pragma once

#include <vector>

#include "cli/command.hpp"
#include "platform/console.hpp"

namespace jwtmint::cli {

// Returns the exit code. Failures inside the steps end with the
// unhandled-failure report; a failure of that report itself escapes.
int Invoke(Command command, const std::vector<Text>& arguments, platform::Console& console);

}  // namespace jwtmint::cli
