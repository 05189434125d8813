#include "cli/report.hpp"

#include "cli/help.hpp"
#include "cli/messages.hpp"

namespace jwtmint::cli {

using platform::Stream;

void WriteErrorReport(platform::Console& console, const Command& command,
                      const std::vector<Text>& errors) {
  console.ResetColor();
  console.SetRed();
  for (const Text& error : errors) console.WriteLine(Stream::Err, error);
  console.WriteLine(Stream::Err, u"");
  console.ResetColor();
  WriteHelp(console, command);
}

void WriteUnhandledReport(platform::Console& console, TextView description) {
  console.ResetColor();
  console.SetRed();
  console.Write(Stream::Err, messages::UnhandledFailureHead());
  console.WriteLine(Stream::Err, description);
  console.ResetColor();
}

}  // namespace jwtmint::cli
