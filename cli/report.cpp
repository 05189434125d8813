/*
 * Prints the two failure reports in red on standard error and gives exit code 1 for both.
 */
#include "cli/report.hpp"

#include "cli/help.hpp"
#include "platform/failure.hpp"

namespace jwtmint::cli {

using platform::Stream;

int WriteErrorReport(platform::Console& console, const Command& command,
                     const ParsedCommandLine& parsed) {
  // Clears any colour left by earlier output before red is set.
  console.ResetColor();
  console.SetRed();
  for (const auto& error : parsed.errors) console.WriteLine(Stream::Err, error.message);
  console.WriteLine(Stream::Err, u"");
  // Must come before the help, which would otherwise be printed while red is still set.
  console.ResetColor();
  WriteHelp(console, command);
  return 1;
}

int WriteUnhandledReport(platform::Console& console, const std::exception& failure) {
  console.ResetColor();
  console.SetRed();
  console.Write(Stream::Err, u"Unhandled exception: ");
  console.WriteLine(Stream::Err, DescribeFailure(failure));
  console.ResetColor();
  return 1;
}

}  // namespace jwtmint::cli
