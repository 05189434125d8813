// Help and version output.
#pragma once

#include <vector>

#include "cli/command.hpp"
#include "platform/console.hpp"

namespace jwtmint::cli {

// Wraps a text to lines of at most width characters.
std::vector<Text> Wrap(TextView text, long width);

// The whole help text for a width, every line ended by "\r\n".
Text HelpText(const Command& command, long width);

// Writes the help text on standard output, laid out for the console.
void WriteHelp(platform::Console& console, const Command& command);

// "1.0.0-beta+" and the source revision.
const Text& VersionText();

}  // namespace jwtmint::cli
