// What a run comes to: reading and validation give the parsed command line,
// the order of steps makes an outcome of it, and one function writes the
// outcome out (or runs the handler). Invoke (cli/invoke.hpp) runs the
// directive and registration steps between the first two.
#pragma once

#include <exception>
#include <vector>

#include "cli/command.hpp"
#include "cli/launch.hpp"
#include "cli/parsed.hpp"
#include "platform/console.hpp"

namespace jwtmint::cli {

// The step that took over the run, in the order of steps.
enum class OutcomeKind {
  ParseDiagram,      // "parse": the diagram; 1 with errors, else 0
  Completions,       // "suggest": the completion list; 0
  Version,           // the version text; 0
  Help,              // the help text; 0
  ErrorReport,       // the errors and the help text; 1
  RunHandler,        // the handler with the values; its own exit code
  UnhandledFailure,  // the unhandled-failure report; 1
};

struct Outcome {
  OutcomeKind kind = OutcomeKind::RunHandler;
  // The exit code, but for RunHandler, whose handler gives it.
  int exit_code = 0;
  // Typo suggestions, written first (with the version, help, error report
  // and handler outcomes).
  Text suggestions;
  // The diagram, the completion list, the version text, or the failure's
  // full text (DescribeFailure).
  Text text;
  // ErrorReport: the error messages in order.
  std::vector<Text> errors;
  // RunHandler: the values for the handler.
  Values values;
};

// Reads the run's arguments against the command (with its help and version
// options), works out the typo suggestions and validates: the parsed
// command line that every later step reads.
ParsedCommandLine ReadCommandLine(const Command& command, const Launch& launch);

// The outcome of the steps from the "parse" directive on (the "env"
// directive and the completion registration come before). A failure on the
// way, such as a "suggest" position that does not convert, gives the
// unhandled-failure outcome.
Outcome Decide(const Command& command, ParsedCommandLine parsed, const Launch& launch);

// The unhandled-failure outcome of a failure.
Outcome UnhandledOutcome(const std::exception& failure);

// Writes the outcome on the console, or runs the handler with the values
// and that console, and returns the exit code. A failure while writing, or
// one that leaves the handler, ends with the unhandled-failure report; a
// failure of that report escapes.
int WriteOutcome(const Outcome& outcome, const Command& command, platform::Console& console);

}  // namespace jwtmint::cli
