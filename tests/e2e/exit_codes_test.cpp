// What a run shows and how it ends: every error kind in its order, the
// reports and the exit code of each kind of run.
#include <gtest/gtest.h>

#include <regex>

#include "harness.hpp"

namespace e2e {
namespace {

// ANSI escape sequences: 91 sets a bright red foreground and 39 returns to the default one.
// ReportsAreRedOnATerminal matches them byte for byte.
const std::string kRed = "\x1b[91m";
const std::string kReset = "\x1b[39m";

// Picks how Check judges standard output. Help and Version texts come from the harness, so the
// rows below need not repeat them.
enum class Out { Empty, Help, Version, Exact };

// One row of a test table, filled by position, so the field order must match every initializer
// below. The defaults of the last two fields let a row that expects no output end after err.
struct Case {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string err;
  Out out = Out::Empty;
  std::string exact_out = {};  // the whole of it for Exact, else what comes first
};

// Runs the program once and compares status and both streams, with the row's name as the failure
// label. Empty shares the path of Exact, because exact_out is empty unless a row sets it.
void Check(const Case& c, const RunOptions& options = {}) {
  const Result r = RunProgram(c.args, options);
  switch (c.out) {
    case Out::Empty:
    case Out::Exact:
      ExpectRun(r, c.status, c.exact_out, c.err, c.name);
      break;
    case Out::Help:
      ExpectRun(r, c.status, c.exact_out + HelpText(), c.err, c.name);
      break;
    case Out::Version:
      // ExpectVersionRun is given neither the status nor the error text of the row, so a row that
      // asks for anything but 0 and "" would go unchecked. These two assertions stop such a row;
      // they leave only Check, and a loop around it goes on with the next row.
      ASSERT_EQ(c.status, 0) << c.name;
      ASSERT_EQ(c.err, "") << c.name;
      ExpectVersionRun(r, c.exact_out, c.name);
      break;
  }
}

const std::string kCombined = "--version option cannot be combined with other arguments.";
// Far from every option name, so no typo suggestion precedes the help text.
const std::string kStray = "plainwordhere";

// The value goes into the message unchanged, so an empty one gives '' and control or non-ASCII
// bytes must come back exactly as passed.
std::string BadNumber(const std::string& value) {
  return "Cannot parse argument '" + value +
         "' for option '--expiry' as expected type 'std::int32_t'.";
}

TEST(ExitCodes, HelpAndVersionTexts) {
  ExpectRun(RunProgram({"-h"}), 0, HelpText(), "");
  const Result r = RunProgram({"--version"});
  ExpectVersionRun(r);
  // The version pattern takes one whole line alone.
  for (const std::string& wrong : std::vector<std::string>{
           "1.0.0-beta+" + std::string(40, 'a'), "1.0.0-beta+" + std::string(40, 'A') + kEol,
           "1.0.0-beta+" + std::string(39, 'a') + kEol, r.out + r.out, "x" + r.out, ""}) {
    // Each text breaks one rule: no line end, upper-case hex, 39 digits instead of 40, two lines,
    // a leading character, nothing at all. Two of them are built from the real output r.out, so
    // they differ from a good text only in that fault.
    EXPECT_FALSE(IsVersionText(wrong)) << wrong;
  }
}

// The order of the report follows the kind of error, not the command line. In "every kind in
// order" the stray word is typed first but reported last, after the missing option, the failed
// conversion, the repeated option and the missing value. An option typed with its default value,
// as in "--expiry 5 --version", still counts as given and conflicts with --version.
TEST(ExitCodes, ParseErrorsAreReportedInTheirOrder) {
  const std::string key = KeyText(64);
  const Case cases[] = {
      {"no argument", {}, 1, Report({kSubRequired, kKeyRequired}), Out::Help},
      {"key missing", {"--sub", "a"}, 1, Report({kKeyRequired}), Out::Help},
      {"subject missing, named by its first alias",
       {"-k", key},
       1,
       Report({kSubRequired}),
       Out::Help},
      {"value missing at the end",
       {"--key", key, "--sub"},
       1,
       Report({"Required argument missing for option: '--sub'."}),
       Out::Help},
      {"lifetime without a value does not fall back",
       {"-s", "a", "-k", key, "--expiry"},
       1,
       Report({"Required argument missing for option: '--expiry'."}),
       Out::Help},
      {"subject given twice",
       {"--sub", "a", "--key", key, "--sub", "b"},
       1,
       Report({"Option '--sub' expects a single argument but 2 were provided."}),
       Out::Help},
      {"subject given three times, first spelling",
       {"--sub", "a", "-s", "b", "--sub", "c", "-k", key},
       1,
       Report({"Option '--sub' expects a single argument but 3 were provided."}),
       Out::Help},
      {"short spelling first",
       {"-s", "a", "--sub", "b", "-k", key},
       1,
       Report({"Option '-s' expects a single argument but 2 were provided."}),
       Out::Help},
      {"unmatched argument",
       {"-s", "a", "-k", key, kStray},
       1,
       Report({"Unrecognized command or argument '" + kStray + "'."}),
       Out::Help},
      // The suggestions for "" name "-k": the word after it may be a key.
      {"empty unmatched argument after a value",
       {"-s", "a", "-k", key, "", kStray},
       1,
       Report({"Unrecognized command or argument ''.", "Unrecognized command or argument '***'."}),
       Out::Help,
       Lines({"'' was not matched. Did you mean one of the following?", "-s", "-k", "-h"})},
      {"every kind in order",
       {kStray, "--expiry", "1.5", "--key", key, "--key", key, "--aud"},
       1,
       Report({kSubRequired, BadNumber("1.5"),
               "Option '--key' expects a single argument but 2 were provided.",
               "Required argument missing for option: '--aud'.",
               "Unrecognized command or argument '" + kStray + "'."}),
       Out::Help},
      {"version with a given option",
       {"--version", "--sub", "a"},
       1,
       Report({kKeyRequired, kCombined}),
       Out::Help},
      {"version after a given option",
       {"-s", "a", "-k", key, "--version"},
       1,
       Report({kCombined}),
       Out::Help},
      {"version with the default lifetime typed",
       {"--expiry", "5", "--version"},
       1,
       Report({kSubRequired, kKeyRequired, kCombined}),
       Out::Help},
  };
  for (const auto& c : cases) Check(c);
}

TEST(ExitCodes, LifetimeThatDoesNotConvert) {
  if (TargetIsWindows())
    GTEST_SKIP()
        << "without a console the program writes in the ANSI code page; see windows_test.cpp";
  const std::string key = KeyText(64);
  // Near misses of a 32-bit decimal number: 2147483648 and -2147483649 lie one step outside the
  // range at either end, and the bytes d9 a3 are the Arabic-Indic digit three, which must not pass
  // for a 3. Separators, fractions, exponents, hex and inner blanks are refused too.
  for (const std::string value : {"1,000", "1.5", "1e3", "0x10", "2147483648", "-2147483649", "",
                                  "- 1", "\xd9\xa3", "5 5", "five"}) {
    Check({"lifetime",
           {"-s", "a", "-k", key, "--expiry", value},
           1,
           Report({BadNumber(value)}),
           Out::Help});
  }
}

// Version wins over help in either order, and both suppress the error report and end with 0, even
// for a bad lifetime next to "-?". This holds for --version only while no other option with a
// value is given; ParseErrorsAreReportedInTheirOrder has the rows where it is refused.
TEST(ExitCodes, VersionAndHelpTakeOver) {
  const std::string key = KeyText(64);
  const Case cases[] = {
      {"version alone", {"--version"}, 0, "", Out::Version},
      {"version with help", {"--version", "-h"}, 0, "", Out::Version},
      {"help with version", {"/?", "--version"}, 0, "", Out::Version},
      {"version with an unmatched argument", {"--version", kStray}, 0, "", Out::Version},
      {"help alone", {"-h"}, 0, "", Out::Help},
      {"help by its other aliases", {"/h"}, 0, "", Out::Help},
      {"help at the end of a sound line", {"-s", "a", "-k", key, "--help"}, 0, "", Out::Help},
      {"help with errors", {"-?", "--expiry", "x", kStray}, 0, "", Out::Help},
  };
  for (const auto& c : cases) Check(c);
}

TEST(ExitCodes, TokenPrinted) {
  // The raw bytes are kept because the verifier takes them, while the program gets the same key as
  // Base64 text.
  const std::string key = KeyBytes(64);
  // Lifetimes are typed in minutes and checked in seconds: "+007" is 7 * 60 = 420, and " 60 " is
  // 3600 with its blanks ignored. The row with an empty text leaves the option out, so 300 is the
  // default of 5 minutes.
  for (const auto& [expiry, seconds] : std::vector<std::pair<std::string, long long>>{
           {"", 300}, {"+007", 420}, {" 60 ", 3600}, {"\t2\n", 120}}) {
    std::vector<std::string> args = {"--sub", "alice", "--key", Base64(key)};
    if (!expiry.empty()) {
      args.push_back("--expiry");
      args.push_back(expiry);
    }
    const Result r = RunProgram(args);
    ASSERT_EQ(r.status, 0) << Show(r);
    EXPECT_EQ(r.err, "") << Show(r);
    // The length is asserted before the line end is cut off, since size() - kEol.size() is
    // unsigned and would wrap on an output shorter than the line end.
    ASSERT_GE(r.out.size(), 2u) << Show(r);
    EXPECT_TRUE(r.out.ends_with(kEol)) << Show(r);
    const std::string token = r.out.substr(0, r.out.size() - kEol.size());
    const std::string claims = VerifyWithPyJwt(token, key, "HS512");
    // The matches point into claims, which therefore has to be a named string that outlives them.
    std::smatch exp, iat;
    ASSERT_TRUE(std::regex_search(claims, exp, std::regex("\"exp\": (\\d+)"))) << claims;
    ASSERT_TRUE(std::regex_search(claims, iat, std::regex("\"iat\": (\\d+)"))) << claims;
    // Only the difference of the two instants is compared, so the result does not depend on the
    // clock at the time of the run.
    EXPECT_EQ(std::stoll(exp[1]) - std::stoll(iat[1]), seconds) << claims;
  }
}

// The lifetime is the smallest 32-bit value, so it converts and parsing succeeds. The expected
// report is about the key, although a negative lifetime is given as well.
TEST(ExitCodes, HandlerReportEndsWithOne) {
  // The handler's "Error: " report ends the run with 1, not 0.
  ExpectRun(RunProgram({"--sub", "a", "--key", "!!!!", "--expiry", "-2147483648"}), 1, "",
            "Error: The input is not a valid Base-64 string as it contains a non-base 64 "
            "character, more than two padding characters, or an illegal character among the "
            "padding characters." +
                kEol);
}

TEST(ExitCodes, ReportsAreRedOnATerminal) {
  if (TargetIsWindows())
    GTEST_SKIP() << "wine re-renders console output; the console's colours are unit-tested";
  RunOptions options;
  options.terminal = Terminal{500, 24};  // wide enough that nothing wraps
  Result r = RunProgram({"--sub", "a"}, options);
  EXPECT_EQ(r.status, 1) << Show(r);
  EXPECT_EQ(r.err, Report({kKeyRequired})) << Show(r);
  // The colour codes go to standard output, while the report text goes to standard error. That is
  // why the codes stand next to each other here, with no text between red and reset, and r.err
  // holds none.
  EXPECT_EQ(r.out, kReset + kRed + kReset + HelpText()) << Show(r);

  // A plain file in place of the temporary folder makes creating a folder below it fail with "Not
  // a directory". The terminal setting stays in options, so the colour codes are still expected,
  // but neither the help text nor the report of the missing key is.
  TempDir tmp;
  tmp.Write("file", "");
  options.env["TMPDIR"] = tmp.path() + "/file";
  r = RunProgram({"--sub", "a"}, options);
  ExpectRun(r, 1, kReset + kRed + kReset,
            "Unhandled exception: jwtmint::IoFailure: Cannot create the folder '" +
                MarkerFolder(tmp.path() + "/file") + "': Not a directory" + kEol);
}

TEST(ExitCodes, FailedWritesEndTheRunWithoutACrash) {
  if (TargetIsWindows())
    GTEST_SKIP() << "the system's message for a full disk differs; see windows_test.cpp";
  const std::string report = Report({kSubRequired, kKeyRequired});
  RunOptions full_out;
  // On Linux each write to this device fails with ENOSPC, whose message is the one expected below.
  full_out.stdout_path = "/dev/full";
  std::vector<WriteFailureCase> cases = {
      // The help text cannot be written: the facility's own report follows.
      {"full standard output", full_out, 1,
       report + "Unhandled exception: jwtmint::IoFailure: No space left on device" + kEol},
  };
  // The harness's own cases are given the same report, because every case runs without arguments
  // and so misses both required options.
  for (WriteFailureCase& c : WriteFailures(report)) cases.push_back(std::move(c));
  for (const auto& c : cases) ExpectRun(RunProgram({}, c.options), c.status, c.out, c.err, c.name);
}

// Cases that use the full syntax: "--", response files and directives.
TEST(ExitCodes, FullSyntax) {
  const std::string key = KeyText(64);
  const Case cases[] = {
      {"value missing before \"--\"",
       {"--sub", "--", kStray},
       1,
       Report({kKeyRequired, "Required argument missing for option: '--sub'.",
               "Unrecognized command or argument '" + kStray + "'."}),
       Out::Help},
      {"lifetime joined to an empty value, then a word",
       {"-s", "a", "-k", key, "--expiry=", ""},
       1,
       Report({BadNumber("")}),
       Out::Help},
      {"response file not found comes first",
       {kStray, "@missing.rsp"},
       1,
       Report({"Response file not found 'missing.rsp'.", kSubRequired, kKeyRequired,
               "Unrecognized command or argument '" + kStray + "'."}),
       Out::Help},
      {"version with a missing response file", {"--version", "@missing.rsp"}, 0, "", Out::Version},
      {"help with a missing response file", {"@missing.rsp", "-h"}, 0, "", Out::Help},
      {"parse, no error",
       {"[parse]", "-s", "a", "--key", "b"},
       0,
       "",
       Out::Exact,
       "[ jwtmint [ -s <a> ] [ --key <***> ] *[ --expiry <5> ] *[ --aud <Kelvane> ] "
       "*[ --alg <HS512> ] ]" +
           kEol},
      {"parse with errors",
       {"[parse]"},
       1,
       "",
       Out::Exact,
       "![ jwtmint *[ --expiry <5> ] *[ --aud <Kelvane> ] *[ --alg <HS512> ] ]" + kEol},
      {"parse with help and an unmatched argument",
       {"[parse]", "-h", kStray},
       1,
       "",
       Out::Exact,
       "![ jwtmint [ -h ] ]   ??"
       "?--> " +
           kStray + kEol},
      {"parse with help alone", {"[parse]", "-h"}, 0, "", Out::Exact, "[ jwtmint [ -h ] ]" + kEol},
      {"suggest",
       {"[suggest]"},
       0,
       "",
       Out::Exact,
       Lines({"--alg", "--aud", "--expiry", "--help", "--iss", "--key", "--sub", "--version", "-?",
              "-h", "-k", "-s", "/?", "/h"})},
      {"suggest with a position that does not convert",
       {"[suggest:x]", "--sub"},
       1,
       "Unhandled exception: jwtmint::FormatFailure: The input string 'x' was not in a correct "
       "format." +
           kEol},
      {"suggest with a position out of range",
       {"[suggest:2147483648]"},
       1,
       "Unhandled exception: jwtmint::OverflowFailure: Value was either too large or too small "
       "for std::int32_t." +
           kEol},
  };
  // The relative name missing.rsp is looked up in the working directory, so the runs get a fresh
  // folder that has no such file. It is declared outside the loop to last through all of them.
  TempDir cwd;
  RunOptions options;
  options.cwd = cwd.path();
  for (const auto& c : cases) Check(c, options);
}

}  // namespace
}  // namespace e2e
