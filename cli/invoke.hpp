// The facility's invocation: reads and validates the arguments, then runs
// its steps in order until one takes over.
#pragma once

#include "cli/command.hpp"
#include "cli/launch.hpp"
#include "platform/console.hpp"

namespace jwtmint::cli {

// Adds the facility's help and version options to the command, reads the
// run's arguments (ReadCommandLine), applies the "env" directives,
// registers the program's completion, and writes the outcome of the other
// steps (Decide, WriteOutcome) on the console, which the handler is given
// too. Returns the exit code. Failures inside the steps end with the
// unhandled-failure report; a failure of that report itself escapes.
int Invoke(Command command, const Launch& launch, platform::Console& console);

}  // namespace jwtmint::cli
