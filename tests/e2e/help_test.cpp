// Help and version output as the user sees it.
#include <gtest/gtest.h>

#include "harness.hpp"
#include "tests/help_texts.hpp"

namespace e2e {
namespace {

const std::string kUnlimitedHelp = HelpText();
const std::string k80ColumnHelp = jwtmint::test_texts::Help80Columns(kEol);
const std::string k40ColumnHelp = jwtmint::test_texts::Help40Columns(kEol);

TEST(Help, EveryAliasWritesTheWholeText) {
  for (const char* alias : {"-h", "/?", "/h", "--help", "-?"}) {
    const Result r = RunProgram({alias});
    EXPECT_EQ(r.status, 0) << Show(r);
    EXPECT_EQ(r.out, kUnlimitedHelp) << Show(r);
    EXPECT_EQ(r.err, "") << Show(r);
  }
}

// Each line holds something that would otherwise decide the run: a complete token request, a bad
// expiry with an unknown word, or an option without its value. Help must suppress both the token
// and the error report.
TEST(Help, TakesOverFromATokenAndFromErrors) {
  const std::vector<std::vector<std::string>> command_lines = {
      {"--sub", "someone", "--key", KeyText(64), "--help"},
      {"--expiry", "soon", "nothingmatcheshere", "-h"},
      {"/?", "--iss"},
  };
  for (const auto& args : command_lines) {
    const Result r = RunProgram(args);
    EXPECT_EQ(r.status, 0) << Show(r);
    EXPECT_EQ(r.out, kUnlimitedHelp) << Show(r);
    EXPECT_EQ(r.err, "") << Show(r);
  }
}

TEST(Help, FollowsTheTerminalWidth) {
  if (TargetIsWindows())
    GTEST_SKIP() << "wine re-renders console output; the console's width is unit-tested";
  struct Case {
    unsigned short columns;
    const std::string* text;
  };
  // The longest help line fits in 145 columns, so that terminal gets the same text as a pipe.
  const Case cases[] = {{80, &k80ColumnHelp}, {40, &k40ColumnHelp}, {145, &kUnlimitedHelp}};
  for (const auto& c : cases) {
    RunOptions options;
    options.terminal = Terminal{c.columns, 24};
    const Result r = RunProgram({"-h"}, options);
    EXPECT_EQ(r.status, 0) << Show(r);
    EXPECT_EQ(r.out, *c.text) << c.columns << " columns\n" << Show(r);
    EXPECT_EQ(r.err, "") << Show(r);
  }
}

TEST(Help, NarrowTerminalsStillGetEveryOption) {
  if (TargetIsWindows())
    GTEST_SKIP() << "wine re-renders console output; the console's width is unit-tested";
  // No layout is fixed for so few columns: each run still writes the whole
  // text, from its first heading to its closing empty lines.
  for (unsigned short columns = 1; columns <= 6; ++columns) {
    RunOptions options;
    options.terminal = Terminal{columns, 24};
    const Result r = RunProgram({"-h"}, options);
    EXPECT_EQ(r.status, 0) << Show(r);
    EXPECT_EQ(r.out.rfind("Description:" + kEol, 0), 0u) << Show(r);
    EXPECT_TRUE(r.out.ends_with(kEol + kEol + kEol)) << Show(r);
    EXPECT_EQ(r.err, "") << Show(r);
  }
}

TEST(Help, AFileGetsUnwrappedLines) {
  const TempDir dir;
  RunOptions options;
  options.stdout_path = dir.path() + "/help.txt";
  ExpectRun(RunProgram({"--help"}, options), 0, "", "");
  EXPECT_EQ(ReadFile(*options.stdout_path), kUnlimitedHelp);
}

TEST(Version, WrittenWhenNoOtherOptionIsTyped) {
  const std::vector<std::vector<std::string>> command_lines = {
      {"--version"},
      {"--version", "-h"},
      {"-?", "--version"},
      {"--version", "nothingmatcheshere"},
  };
  for (const auto& args : command_lines) {
    ExpectVersionRun(RunProgram(args));
  }
}

TEST(Version, WithAnotherTypedOptionIsAnError) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"--version", "--sub", "x"},
       "Option '--key' is required." + kEol +
           "--version option cannot be combined with other arguments." + kEol + kEol},
      // The default value typed out still counts.
      {{"--expiry", "5", "--version"},
       "Option '--sub' is required." + kEol + "Option '--key' is required." + kEol +
           "--version option cannot be combined with other arguments." + kEol + kEol},
  };
  for (const auto& c : cases) {
    const Result r = RunProgram(c.args);
    EXPECT_EQ(r.status, 1) << Show(r);
    EXPECT_EQ(r.err, c.err) << Show(r);
    EXPECT_EQ(r.out, kUnlimitedHelp) << Show(r);
  }
}

}  // namespace
}  // namespace e2e
