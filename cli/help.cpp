#include "cli/help.hpp"

#include "jwtmint/revision.hpp"

namespace jwtmint::cli {

std::vector<Text> Wrap(TextView text, long) { return {Text(text)}; }

Text HelpText(const Command& command, long) {
  return u"Description:\r\n  " + command.Description() + u"\r\n\r\n";
}

void WriteHelp(platform::Console& console, const Command& command) {
  console.Write(platform::Stream::Out, HelpText(command, 2147483647L));
}

const Text& VersionText() {
  static const Text text = u"1.0.0-beta+" + FromAscii(JWTMINT_REVISION);
  return text;
}

}  // namespace jwtmint::cli
