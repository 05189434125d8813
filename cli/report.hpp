// The facility's reports: the error report and the unhandled-failure report.
#pragma once

#include <vector>

#include "cli/command.hpp"
#include "platform/console.hpp"

namespace jwtmint::cli {

// Red error lines and an empty line on standard error, then the help text
// on standard output.
void WriteErrorReport(platform::Console& console, const Command& command,
                      const std::vector<Text>& errors);

// "Unhandled exception: " and the failure's full text (DescribeFailure), in
// red, on standard error.
void WriteUnhandledReport(platform::Console& console, TextView description);

}  // namespace jwtmint::cli
