// Help and version output.
#pragma once

#include <vector>

#include "cli/command.hpp"
#include "platform/console.hpp"

namespace jwtmint::cli {

// Wraps a text to lines of at most width characters (UTF-16 code units).
// A blank text gives no lines; the text is split at "\r\n" and "\n" first
// (an empty piece is an empty line); a longer piece is cut after the last
// white space within the width, or at the width when there is none, and a
// remainder shorter than the width is the last line. Widths below 1 wrap
// at 1.
//   (u"abc def ghi", 4) -> {u"abc ", u"def ", u"ghi"}
//   (u"abcdefghij", 4)  -> {u"abcd", u"efgh", u"ij"}
//   (u"a\n\nb", 80)     -> {u"a", u"", u"b"}
std::vector<Text> Wrap(TextView text, long width);

// The whole help text laid out for a width, every line ended by the
// platform's line end.
// A width of zero or less is unlimited (2147483647).
Text HelpText(const Command& command, long width);

// Writes the help text on standard output in one write: unwrapped when
// standard output is redirected, otherwise for the window's width (an
// unknown width counts as unlimited).
void WriteHelp(platform::Console& console, const Command& command);

// The build's version ("1.0.0-beta"), "+" and the 40 hexadecimal digits of
// the source revision.
const Text& VersionText();

}  // namespace jwtmint::cli
