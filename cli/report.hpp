// The facility's reports: the error report and the unhandled-failure report.
#pragma once

#include <exception>

#include "cli/command.hpp"
#include "cli/parsed.hpp"
#include "platform/console.hpp"

namespace jwtmint::cli {

// Red error lines and an empty line on standard error, then the help text
// on standard output. Returns the exit code, 1.
int WriteErrorReport(platform::Console& console, const Command& command,
                     const ParsedCommandLine& parsed);

// "Unhandled exception: " and the failure's full text, in red, on standard
// error. Returns the exit code, 1.
int WriteUnhandledReport(platform::Console& console, const std::exception& failure);

}  // namespace jwtmint::cli
