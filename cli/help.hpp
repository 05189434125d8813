// Help output: the help text and its layout.
#pragma once

#include <cstdint>
#include <vector>

#include "cli/command.hpp"
#include "platform/console.hpp"

namespace jwtmint::cli {

// Widths and lengths of the layout, in characters (UTF-16 code units).
using Width = std::int64_t;

// The width of an unlimited layout, which wraps nothing in practice.
inline constexpr Width kUnlimitedWidth = 2147483647;

// Wraps a text to lines of at most width characters (UTF-16 code units).
// A blank text gives no lines; the text is split at "\r\n" and "\n" first
// (an empty piece is an empty line); a longer piece is cut after the last
// white space within the width, or at the width when there is none, and a
// remainder shorter than the width is the last line. Widths below 1 wrap
// at 1.
//   (u"abc def ghi", 4) -> {u"abc ", u"def ", u"ghi"}
//   (u"abcdefghij", 4)  -> {u"abcd", u"efgh", u"ij"}
//   (u"a\n\nb", 80)     -> {u"a", u"", u"b"}
std::vector<Text> Wrap(TextView text, Width width);

// One row of the options section: the aliases, value label and required
// mark ("-s, --sub <sub> (REQUIRED)"), and the description with its
// default-value note ("Count. [default: 5]").
struct HelpRow {
  Text first;
  Text second;
};

// The rows of the command's options, in the order the command holds them.
std::vector<HelpRow> HelpRows(const Command& command);

struct ColumnWidths {
  Width first = 0;
  Width second = 0;
};

// The widths of the two columns over all rows, for a layout of the given
// width: the longest first and second columns, L1 and L2. When L1 + L2 + 4
// exceeds the width, a first column longer than half the width less 2 is
// wrapped to that, L1 becomes its longest line, and L2 the rest of the
// width after L1 and four blanks (which may leave it below one).
ColumnWidths ComputeColumnWidths(const std::vector<HelpRow>& rows, Width width);

// The lines of one row, without line ends: the two columns wrapped to their
// widths and paired; each line is two blanks and the first column's line,
// then, where the second column has a line that is not blank, blanks up to
// the first column's width, two blanks and that line.
std::vector<Text> RowLines(const HelpRow& row, const ColumnWidths& widths);

// The whole help text laid out for a width, every line ended by the
// platform's line end. A width of zero or less is unlimited.
Text HelpText(const Command& command, Width width);

// Writes the help text on standard output in one write: unwrapped when
// standard output is redirected, otherwise for the window's width (an
// unknown width counts as unlimited).
void WriteHelp(platform::Console& console, const Command& command);

}  // namespace jwtmint::cli
