/*
 * Checks the help from its parts to the finished page: wrapping a text, sizing the two columns,
 * pairing their lines and writing the result to a console. HelpRows turns a command into rows,
 * ComputeColumnWidths sizes them for a window, and RowLines lays out one row with those widths.
 * HelpText gives the whole page, which is compared with shared expected texts built for the
 * platform's line end.
 */
#include "cli/help.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/help_texts.hpp"
#include "token_command.hpp"

namespace jwtmint::cli {
namespace {

// Must stay first: the texts below are built from it, and globals of one file are initialised in
// the order they are written.
const std::string kEol = ToUtf8(platform::kLineEnd);
const std::string kUnlimitedHelp = test_texts::UnlimitedHelp(kEol);
const std::string k80ColumnHelp = test_texts::Help80Columns(kEol);
const std::string k40ColumnHelp = test_texts::Help40Columns(kEol);

std::string Lines(const std::vector<std::string>& lines) { return test_texts::Lines(lines, kEol); }

std::string Help(const Command& command, long width) { return ToUtf8(HelpText(command, width)); }

TEST(HelpText, TokenCommandForEachWidth) {
  const Command command = jwtmint::testing::TokenCommand();
  struct Case {
    long width;
    const std::string* text;
  };
  // 145 is the widest row (26 + 115 + 4): the first width that needs no wrapping.
  const Case cases[] = {
      {2147483647L, &kUnlimitedHelp}, {0, &kUnlimitedHelp}, {-1, &kUnlimitedHelp},
      {145, &kUnlimitedHelp},         {80, &k80ColumnHelp}, {40, &k40ColumnHelp},
  };
  for (const auto& c : cases) EXPECT_EQ(Help(command, c.width), *c.text) << "width " << c.width;
  EXPECT_NE(Help(command, 144), kUnlimitedHelp);
}

TEST(HelpText, ColumnsOfOtherOptions) {
  Command command(u"tool", u"Does things.");
  // Sorted by prefix (none, "-", "--", "/") then body ignoring case; one alias per body.
  Option mixed(u"--Zeta", u"Mixed.", ValueKind::Text);
  // Of aliases with the same body the one with the earlier prefix stays, so "-x" displaces "/x"
  // and "--x". Bodies are compared with their case, which keeps "-X" beside it. The value is named
  // after the option's first name, "Zeta".
  for (const char16_t* alias : {u"-a", u"b", u"/c", u"--alpha", u"-X", u"-x", u"/x", u"--x"}) {
    mixed.AddAlias(alias);
  }
  mixed.SetDefault(Text(u"z z"));
  command.Add(std::move(mixed));
  Option number(u"-n", u"Count.", ValueKind::Int32);
  number.SetDefault(std::int32_t{-12});
  number.SetRequired(true);
  command.Add(std::move(number));
  // Descriptions are trimmed, Unicode spaces included, which also removes the final line end of
  // "--lines" below.
  command.Add(Option(u"--pad", u" \tPadded.\u00a0", ValueKind::None));
  Option note(u"--note", u"", ValueKind::Text);
  note.SetDefault(Text(u"v"));
  command.Add(std::move(note));
  command.Add(Option(u"--bare", u"", ValueKind::None));
  command.Add(Option(u"--lines", u"one\r\n\ntwo\n", ValueKind::None));

  EXPECT_EQ(Help(command, 2147483647L),
            Lines({
                "Description:",
                "  Does things.",
                "",
                "Usage:",
                "  tool [options]",
                "",
                "Options:",
                "  b, -a, -X, -x, --alpha, --Zeta, /c <Zeta>  Mixed. [default: z z]",
                "  -n <n> (REQUIRED)                          Count. [default: -12]",
                "  --pad                                      Padded.",
                "  --note <note>                              [default: v]",
                "  --bare",
                "  --lines                                    one",
                "  ",
                "                                             two",
                "",
                "",
            }));
}

TEST(HelpText, EveryWidthKeepsLinesWithinTheWindow) {
  const Command command = jwtmint::testing::TokenCommand();
  for (long width = 1; width <= 300; ++width) {
    const std::string text = Help(command, width);
    ASSERT_EQ(text.rfind("Description:" + kEol, 0), 0u) << "width " << width;
    // The last row's own line end and two empty lines.
    ASSERT_TRUE(text.ends_with(kEol + kEol + kEol)) << "width " << width;
    // Below six columns every wrapping width is one character; headings stay whole.
    const std::size_t limit = static_cast<std::size_t>(std::max(width, 6L));
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find(kEol, start);
      ASSERT_NE(end, std::string::npos);
      const std::string line = text.substr(start, end - start);
      // Two leading spaces mark the laid-out lines. Anything else has to be empty or a heading, so
      // a line that lost its margin fails.
      if (line.starts_with("  ")) {
        ASSERT_LE(line.size(), limit) << "width " << width << ": " << line;
      } else {
        ASSERT_TRUE(line == "" || line == "Description:" || line == "Usage:" || line == "Options:")
            << "width " << width << ": " << line;
      }
      start = end + kEol.size();
    }
  }
  EXPECT_TRUE(Help(command, 1).starts_with(Lines({"Description:", "  T", "  a", "  r", "  q"})));
}

// The white space stays at the end of the line it breaks. A stretch without any is cut at the full
// width, so "abcd ef" at 4 leaves the space at the start of the next line. A text of nothing but
// white space gives no lines at all.
TEST(Wrap, CutsAfterTheLastWhiteSpaceWithinTheWidth) {
  struct Case {
    Text text;
    long width;
    std::vector<Text> lines;
  };
  const Case cases[] = {
      {u"", 5, {}},
      {u" \t \u00a0", 5, {}},
      {u"abc", 3, {u"abc"}},
      {u"abc def", 7, {u"abc def"}},
      {u"abc def", 5, {u"abc ", u"def"}},
      {u"abc def ghi", 4, {u"abc ", u"def ", u"ghi"}},
      // A remainder of exactly the width is cut once more.
      {u"ab cd efgh", 4, {u"ab ", u"cd ", u"efgh"}},
      {u"abcd ef", 4, {u"abcd", u" ef"}},
      {u"abcdefghij", 4, {u"abcd", u"efgh", u"ij"}},
      {u"abcdefgh", 4, {u"abcd", u"efgh"}},
      {u"a  b", 2, {u"a ", u" ", u"b"}},
      // Any Unicode white space breaks; a lone carriage return does not.
      {u"ab\u3000cd", 3, {u"ab\u3000", u"cd"}},
      {u"ab\u00a0cd", 3, {u"ab\u00a0", u"cd"}},
      {u"ab\rcd", 3, {u"ab\r", u"cd"}},
      // Line ends split first; an empty piece is an empty line.
      {u"one\r\ntwo\nthree", 80, {u"one", u"two", u"three"}},
      {u"a\n\nb\n", 80, {u"a", u"", u"b", u""}},
      {u"\r\r\nx", 80, {u"\r", u"x"}},
      {u"abcdef\nab cd", 4, {u"abcd", u"ef", u"ab ", u"cd"}},
      // Widths below one wrap at one character.
      {u"ab c", 0, {u"a", u"b", u" ", u"c"}},
      {u"ab", -7, {u"a", u"b"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Wrap(c.text, c.width), c.lines) << ToUtf8(c.text) << " at " << c.width;
  }
}

// The text has no line ends, so joining the lines must give it back exactly, with its double space
// and the space at its end.
TEST(Wrap, KeepsEveryCharacterAndTheWidth) {
  const Text text =
      u"The cryptographic algorithm  used for the JWS, see https://example.org/a-b-c ";
  for (long width = 1; width <= 90; ++width) {
    Text joined;
    for (const auto& line : Wrap(text, width)) {
      EXPECT_LE(line.size(), static_cast<std::size_t>(width)) << width;
      EXPECT_FALSE(line.empty()) << width;
      joined += line;
    }
    EXPECT_EQ(joined, text) << width;
  }
}

TEST(ColumnWidths, WrapTheFirstColumnOnlyWhenTheRowsDoNotFit) {
  const std::vector<HelpRow> rows = HelpRows(jwtmint::testing::TokenCommand());
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0].first, u"-s, --sub <sub> (REQUIRED)");
  EXPECT_EQ(rows[2].second, u"The expiration time of the generated token in minutes. [default: 5]");
  EXPECT_EQ(rows[7].first, u"-?, -h, --help");
  struct Case {
    Width width;
    Width first;
    Width second;
  };
  // A row takes 4 columns besides its texts, a margin and a gap of 2 each, and the second column
  // gets the rest: 80 - 26 - 4 = 50. At 58, half the width less 2 is 27, which still holds 26. At
  // 40 it is 18, so the first column wraps and shrinks to its longest line, 17, leaving 19.
  const Case cases[] = {
      // The longest columns are 26 and 115 long: 145 fits them.
      {kUnlimitedWidth, 26, 115},
      {145, 26, 115},
      // Too narrow: the first column stays within half the width less 2.
      {144, 26, 114},
      {80, 26, 50},
      {58, 26, 28},
      // "-s, --sub <sub> " and "(REQUIRED)"; "--expiry <expiry>" is the longest line.
      {40, 17, 19},
      // Half the width less 2 is below one: every line is one character.
      {1, 1, -4},
  };
  for (const auto& c : cases) {
    const ColumnWidths widths = ComputeColumnWidths(rows, c.width);
    EXPECT_EQ(widths.first, c.first) << "width " << c.width;
    EXPECT_EQ(widths.second, c.second) << "width " << c.width;
  }
  EXPECT_EQ(ComputeColumnWidths({}, 10).first, 0);
}

// The second column starts after the margin, the first column's width and the gap, so a width of 6
// puts it at position 10. Padding is added just where a second part follows: "--bare" gets none.
TEST(RowLines, PairTheWrappedColumns) {
  struct Case {
    HelpRow row;
    ColumnWidths widths;
    std::vector<Text> lines;
  };
  const Case cases[] = {
      {{u"-x", u"Ex."}, {6, 20}, {u"  -x      Ex."}},
      {{u"--bare", u""}, {6, 20}, {u"  --bare"}},
      {{u"ab cd", u"x"}, {3, 5}, {u"  ab   x", u"  cd"}},
      {{u"-x", u"aaa bbb"}, {2, 4}, {u"  -x  aaa ", u"      bbb"}},
      // A blank line of the second column leaves the line at its first column.
      {{u"-a", u"one\n\ntwo"}, {4, 10}, {u"  -a    one", u"  ", u"        two"}},
      {{u"-a", u"one\n \ntwo"}, {4, 10}, {u"  -a    one", u"  ", u"        two"}},
      // A second column below one character wraps at one.
      {{u"-x", u"ab"}, {2, -4}, {u"  -x  a", u"      b"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RowLines(c.row, c.widths), c.lines) << ToUtf8(c.row.first);
  }
}

// Keeps what is written and counts writes and width reads, so a test can also see that the window
// was not asked.
class FakeConsole final : public platform::Console {
 public:
  FakeConsole(bool redirected, int width) : redirected_(redirected), width_(width) {}
  void Write(platform::Stream stream, TextView text) override {
    (stream == platform::Stream::Out ? out : err) += ToUtf8(text);
    ++writes;
  }
  void SetRed() override {}
  void ResetColor() override {}
  bool IsOutputRedirected() override { return redirected_; }
  int WindowWidth() override {
    ++width_reads;
    return width_;
  }

  std::string out;
  std::string err;
  int writes = 0;
  int width_reads = 0;

 private:
  bool redirected_;
  int width_;
};

// Redirected output is not wrapped, and the width is not even read. A width of zero or less means
// no limit. The whole page must arrive in one write.
TEST(WriteHelp, LaysOutForTheConsole) {
  const Command command = jwtmint::testing::TokenCommand();
  struct Case {
    bool redirected;
    int window;
    const std::string* text;
    int width_reads;
  };
  const Case cases[] = {
      {true, 40, &kUnlimitedHelp, 0},  {false, 80, &k80ColumnHelp, 1},
      {false, 40, &k40ColumnHelp, 1},  {false, 0, &kUnlimitedHelp, 1},
      {false, -3, &kUnlimitedHelp, 1}, {false, 500, &kUnlimitedHelp, 1},
  };
  for (const auto& c : cases) {
    FakeConsole console(c.redirected, c.window);
    WriteHelp(console, command);
    EXPECT_EQ(console.out, *c.text) << c.redirected << " " << c.window;
    EXPECT_EQ(console.err, "");
    EXPECT_EQ(console.writes, 1);
    EXPECT_EQ(console.width_reads, c.width_reads);
  }
}

}  // namespace
}  // namespace jwtmint::cli
