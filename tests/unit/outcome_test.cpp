#include "cli/outcome.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_console.hpp"
#include "token_command.hpp"

namespace jwtmint::cli {
namespace {

using testing::RecordingConsole;

// 64 bytes, Base64: a key that signs HS512.
constexpr char kKey[] =
    "CzBVep/E6Q4zWH2ix+wRNluApcrvFDleg6jN8hc8YYar0PUaP2SJrtP4HUJnjLHW+yBFao+02f4jSG2St9wBJg==";

Launch LaunchOf(const std::vector<std::string>& args) {
  Launch launch;
  for (const auto& arg : args) launch.arguments.push_back(FromUtf8(arg));
  launch.element0 = testing::kElement0;
  launch.program_path = testing::kElement0;
  launch.version = u"1.2.3-test+0123";
  return launch;
}

const char* Name(OutcomeKind kind) {
  switch (kind) {
    case OutcomeKind::ParseDiagram:
      return "parse diagram";
    case OutcomeKind::Completions:
      return "completions";
    case OutcomeKind::Version:
      return "version";
    case OutcomeKind::Help:
      return "help";
    case OutcomeKind::ErrorReport:
      return "error report";
    case OutcomeKind::RunHandler:
      return "handler";
    case OutcomeKind::UnhandledFailure:
      return "unhandled failure";
  }
  return "?";
}

std::string Show(const std::vector<std::string>& args) {
  std::string out;
  for (const auto& arg : args) out += "[" + arg + "] ";
  return out;
}

// The order of steps as the exit-code table has it: what takes over a
// command line, whether typo suggestions come first, and the exit code.
TEST(Outcome, TheOrderOfStepsDecidesTheExitCode) {
  struct Case {
    std::vector<std::string> args;
    OutcomeKind kind;
    bool suggestions;
    int exit_code;
  };
  using enum OutcomeKind;
  const Case cases[] = {
      // Token printed; the handler reported "Error: " (its own exit code).
      {{"-s", "alice", "-k", kKey}, RunHandler, false, 0},
      {{"-s", "alice", "-k", "!!!!"}, RunHandler, false, 1},
      // An "env" directive applies and goes on.
      {{"[env:JWTMINT_UNUSED=1]", "-s", "a", "-k", kKey}, RunHandler, false, 0},
      // Version read: alone, with help, with unmatched arguments or other
      // errors only.
      {{"--version"}, Version, false, 0},
      {{"--version", "-h"}, Version, false, 0},
      {{"-h", "--sub", "a", "--version"}, Version, false, 0},
      {{"--version", "--vresion"}, Version, true, 0},
      {{"--version", "@/nonexistent-jwtmint/x.rsp"}, Version, false, 0},
      // Version read with another given option, help not read.
      {{"--version", "--sub", "a"}, ErrorReport, false, 1},
      {{"--expiry", "5", "--version"}, ErrorReport, false, 1},
      {{"--version", "--sub", "a", "zz"}, ErrorReport, true, 1},
      // Help read, whatever the errors.
      {{"-h"}, Help, false, 0},
      {{"/?"}, Help, false, 0},
      {{"-h", "--expiry", "x", "zz"}, Help, true, 0},
      {{"@/nonexistent-jwtmint/x.rsp", "--help"}, Help, false, 0},
      // Any error, nothing taking over.
      {{}, ErrorReport, false, 1},
      {{"-s", "a", "-k", kKey, "--sbu"}, ErrorReport, true, 1},
      {{"-s", "a", "-k", kKey, "--expiry", "1.5"}, ErrorReport, false, 1},
      {{"-s", "a", "-k", kKey, "@/nonexistent-jwtmint/x.rsp"}, ErrorReport, false, 1},
      // "parse" decides, with errors or not, over version and help.
      {{"[parse]"}, ParseDiagram, false, 1},
      {{"[parse]", "-s", "a", "-k", kKey}, ParseDiagram, false, 0},
      {{"[parse]", "--version", "-h"}, ParseDiagram, false, 0},
      {{"[parse]", "-s", "a", "-k", kKey, "--sbu"}, ParseDiagram, false, 1},
      // "suggest" without a value or with one that converts; "parse" first.
      {{"[suggest]"}, Completions, false, 0},
      {{"[suggest:3]", "--s"}, Completions, false, 0},
      {{"[suggest]", "--version", "--sub", "a", "zz"}, Completions, false, 0},
      {{"[parse]", "[suggest:x]"}, ParseDiagram, false, 1},
      // A "suggest" position that does not convert: the unhandled-failure report.
      {{"[suggest:x]"}, UnhandledFailure, false, 1},
      {{"[suggest:]", "-h"}, UnhandledFailure, false, 1},
      {{"[suggest:2147483648]"}, UnhandledFailure, false, 1},
  };
  for (const auto& c : cases) {
    const Command command = testing::TokenCommand();
    const Launch launch = LaunchOf(c.args);
    const Outcome outcome = Decide(command, ReadCommandLine(command, launch), launch);
    EXPECT_STREQ(Name(outcome.kind), Name(c.kind)) << Show(c.args);
    EXPECT_EQ(!outcome.suggestions.empty(), c.suggestions) << Show(c.args);
    RecordingConsole console;
    EXPECT_EQ(WriteOutcome(outcome, command, console), c.exit_code) << Show(c.args);
    if (outcome.kind != OutcomeKind::RunHandler) {
      EXPECT_EQ(outcome.exit_code, c.exit_code) << Show(c.args);
    }
  }
}

TEST(Outcome, EachKindWritesItsOwnText) {
  const std::string eol = ToUtf8(platform::kLineEnd);
  struct Case {
    std::vector<std::string> args;
    std::string out;  // a prefix of standard output
    std::string err;
  };
  const Case cases[] = {
      {{"--version"}, "1.2.3-test+0123" + eol, ""},
      {{"--version", "--vresion"},
       "'--vresion' was not matched. Did you mean one of the following?" + eol + "--version" + eol +
           "1.2.3-test+0123" + eol,
       ""},
      {{"[parse]", "-s", "a", "-k", "x"},
       "[ jwtmint [ -s <a> ] [ -k <***> ] *[ --expiry <5> ] *[ --aud <Kelvane> ] *[ --alg "
       "<HS512> ] ]" +
           eol,
       ""},
      {{"[suggest:4]", "--al"}, "--alg" + eol, ""},
      {{"-h"}, "Description:" + eol, ""},
      {{"--sub", "a"},
       "Description:" + eol,
       "{reset}{red}Option '--key' is required." + eol + eol + "{reset}"},
      {{"[suggest:x]"},
       "",
       "{reset}{red}Unhandled exception: jwtmint::FormatFailure: The input string 'x' was not "
       "in a correct format." +
           eol + "{reset}"},
  };
  for (const auto& c : cases) {
    const Command command = testing::TokenCommand();
    const Launch launch = LaunchOf(c.args);
    RecordingConsole console;
    WriteOutcome(Decide(command, ReadCommandLine(command, launch), launch), command, console);
    EXPECT_EQ(console.out.substr(0, c.out.size()), c.out) << Show(c.args);
    if (c.out.empty()) {
      EXPECT_EQ(console.out, "") << Show(c.args);
    }
    EXPECT_EQ(console.err, c.err) << Show(c.args);
  }
}

TEST(Outcome, AFailedWriteBecomesTheUnhandledFailureReport) {
  const std::string eol = ToUtf8(platform::kLineEnd);
  const std::vector<std::string> command_lines[] = {{"-h"}, {"--version"}, {"--sub", "a"}};
  for (const auto& args : command_lines) {
    const Command command = testing::TokenCommand();
    const Launch launch = LaunchOf(args);
    const Outcome outcome = Decide(command, ReadCommandLine(command, launch), launch);
    RecordingConsole console;
    console.out_failure = u"No space left on device";
    EXPECT_EQ(WriteOutcome(outcome, command, console), 1) << Show(args);
    EXPECT_EQ(console.out, "") << Show(args);
    const std::string report =
        "{reset}{red}Unhandled exception: jwtmint::IoFailure: No space "
        "left on device" +
        eol + "{reset}";
    // The error report has written its errors before the help text failed.
    EXPECT_TRUE(console.err.ends_with(report)) << Show(args) << console.err;
  }
}

}  // namespace
}  // namespace jwtmint::cli
