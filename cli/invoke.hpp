// The facility's invocation: reads and validates the arguments, then runs
// its steps in order until one takes over.
#pragma once

#include <vector>

#include "cli/command.hpp"
#include "platform/console.hpp"

namespace jwtmint::cli {

// Returns the exit code. Failures inside the steps end with the
// unhandled-failure report; a failure of that report itself escapes.
// `argument_paths` holds the path text of each argument (ReadSettings).
int Invoke(Command command, const std::vector<Text>& arguments, platform::Console& console,
           const std::vector<Text>& argument_paths = {});

}  // namespace jwtmint::cli
