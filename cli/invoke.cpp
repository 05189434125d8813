#include "cli/invoke.hpp"

#include <exception>
#include <utility>

#include "cli/directives.hpp"
#include "cli/outcome.hpp"
#include "cli/registration.hpp"

namespace jwtmint::cli {

int Invoke(Command command, const Launch& launch, platform::Console& console) {
  AddDefaultOptions(command);
  ParsedCommandLine parsed = ReadCommandLine(command, launch);
  Outcome outcome;
  try {
    ApplyEnvDirectives(parsed);
    RegisterCompletion(command, launch.program_path);
    // Nothing reads the parsed command line after this: its texts go here.
    outcome = Decide(command, std::move(parsed), launch);
  } catch (const std::exception& failure) {
    outcome = UnhandledOutcome(failure);
  }
  return WriteOutcome(outcome, command, console);
}

}  // namespace jwtmint::cli
