// The "parse", "suggest" and "env" directives and the typo suggestions.
#include <gtest/gtest.h>

#include "harness.hpp"

namespace e2e {
namespace {

// Runs under a fixed name so the command is "jwtmint".
Result RunNamed(const std::vector<std::string>& args, RunOptions options = {}) {
  // The options are taken by value, so this changes just the local copy. The command name is the
  // last part of the path, without its folders.
  options.argv0 = "/usr/local/bin/jwtmint";
  return RunProgram(args, options);
}

// In these cases the status is 1 wherever the line holds a "!", be it on the command, an option or
// a value, and 0 where it holds none.
struct ParseCase {
  std::vector<std::string> args;
  std::string line;
  int status;
};

void ExpectDiagrams(const std::vector<ParseCase>& cases) {
  for (const auto& c : cases) {
    const Result r = RunNamed(c.args);
    EXPECT_EQ(r.out, c.line + kEol) << Show(r);
    EXPECT_EQ(r.err, "") << Show(r);
    EXPECT_EQ(r.status, c.status) << Show(r);
  }
}

TEST(ParseDirective, WritesTheDiagramInsteadOfRunning) {
  const std::string key = KeyText(64);
  ExpectDiagrams({
      {{"[parse]", "--sub", "alice", "-k", key, "--iss", "me"},
       "[ jwtmint [ --sub <alice> ] [ -k <***> ] [ --iss <me> ]" + kDefaults + " ]",
       0},
      {{"[parse]"}, "![ jwtmint" + kDefaults + " ]", 1},
      // Unmatched arguments close the line; no typo suggestion is written.
      {{"[parse]", "--sub", "a", "--key", key, "--subx", "--", "--iss"},
       "![ jwtmint [ --sub <a> ] [ --key <***> ]" + kDefaults + " ]   ?\?\?--> --subx --iss",
       1},
      {{"[parse]", "-h"}, "[ jwtmint [ -h ] ]", 0},
      {{"[parse]", "[suggest]", "--sub", "a", "--key", key},
       "[ jwtmint [ --sub <a> ] [ --key <***> ]" + kDefaults + " ]",
       0},
  });
}

// The mark sits on the item at fault: on the value 1.5, which does not convert, but on the whole
// option when it has two values. "-s b" joins the item that "--sub a" began, since both spell one
// option. " +007 " shows as 7 because the diagram writes the converted number, not the typed text.
TEST(ParseDirective, MarksTheItemsThatHaveErrors) {
  const std::string key = KeyText(64);
  ExpectDiagrams({
      {{"[parse]", "--sub", "a", "--key", key, "--expiry", "1.5"},
       "[ jwtmint [ --sub <a> ] [ --key <***> ] [ --expiry !<1.5> ] *[ --aud <Kelvane> ] *[ "
       "--alg <HS512> ] ]",
       1},
      {{"[parse]", "--expiry", " +007 ", "--sub", "a", "--key", key},
       "[ jwtmint [ --expiry <7> ] [ --sub <a> ] [ --key <***> ] *[ --aud <Kelvane> ] *[ --alg "
       "<HS512> ] ]",
       0},
      {{"[parse]", "--sub", "a", "-s", "b", "--key", key},
       "[ jwtmint ![ --sub <a> <b> ] [ --key <***> ]" + kDefaults + " ]",
       1},
      // With help read nothing is validated and nothing is defaulted, but
      // unmatched arguments still mark the command.
      {{"[parse]", "-h", "--sub", "a", "zz"}, "![ jwtmint [ -h ] [ --sub <a> ] ]   ?\?\?--> zz", 1},
      // The key never shows, however it is given.
      {{"[parse]", "-ksecretkey", "--sub", "a", "--key=othersecret"},
       "[ jwtmint ![ -k <***> <***> ] [ --sub <a> ]" + kDefaults + " ]",
       1},
  });
}

TEST(SuggestDirective, ListsCompletionsForThePosition) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> completions;
  };
  const std::vector<std::string> all = {"--alg", "--aud", "--expiry",  "--help", "--iss",
                                        "--key", "--sub", "--version", "-?",     "-h",
                                        "-k",    "-s",    "/?",        "/h"};
  const std::vector<std::string> all_but_sub = {"--alg", "--aud", "--expiry",  "--help",
                                                "--iss", "--key", "--version", "-?",
                                                "-h",    "-k",    "/?",        "/h"};
  const Case cases[] = {
      {{"[suggest]"}, all},
      {{"[suggest:0]", ""}, all},
      {{"[suggest:3]", "   "}, all},
      // After the value of "--sub": every other option.
      {{"[suggest:10]", "--sub abc "}, all_but_sub},
      {{"[suggest:50]", "--sub abc"}, all_but_sub},
      {{"[suggest:99]", "jwtmint -s abc"}, all_but_sub},
      // At the end of the value, the value is completed: nothing to offer.
      {{"[suggest:9]", "--sub abc"}, {""}},
      // Right after an option that waits for its value.
      {{"[suggest:6]", "--key "}, {""}},
      // The whole word around the position.
      {{"[suggest:2]", "--ke --sub x"}, {"--key"}},
      {{"[suggest:-5]", "--ke"}, {"--key"}},
      // Letter case is ignored; the earliest match comes first.
      {{"[suggest:1]", "S"}, {"-s", "--sub", "--iss", "--version"}},
      {{"[suggest:1]", "H"}, {"-h", "/h", "--help"}},
      // Help and version are offered until given.
      {{"[suggest:13]", "--version -? "},
       {"--alg", "--aud", "--expiry", "--iss", "--key", "--sub", "-k", "-s"}},
      {{"[suggest:2]", "xyz"}, {""}},
      // The text is the last item read: "--" counts, a joined value is split off.
      {{"[suggest]", "--sub", "--"},
       {"--alg", "--aud", "--expiry", "--help", "--iss", "--key", "--sub", "--version"}},
      {{"[suggest:2]", "--sub=--ke"}, {"--key"}},
      {{"[suggest:2]", "[x]", "--ex"}, {"--expiry"}},
  };
  for (const auto& c : cases) {
    std::string expected;
    for (const auto& line : c.completions) expected += line + kEol;
    const Result r = RunNamed(c.args);
    EXPECT_EQ(r.out, expected) << Show(r);
    EXPECT_EQ(r.err, "") << Show(r);
    EXPECT_EQ(r.status, 0) << Show(r);
  }
}

TEST(SuggestDirective, PositionThatDoesNotConvertIsAnUnhandledFailure) {
  struct Case {
    std::string directive;
    std::string failure;
  };
  const Case cases[] = {
      {"[suggest:x1]", "FormatFailure: The input string 'x1' was not in a correct format."},
      {"[suggest:]", "FormatFailure: The input string '' was not in a correct format."},
      {"[suggest:2147483648]",
       "OverflowFailure: Value was either too large or too small for std::int32_t."},
  };
  for (const auto& c : cases) {
    ExpectRun(RunNamed({c.directive, "--sub a"}), 1, "",
              "Unhandled exception: jwtmint::" + c.failure + kEol);
  }
}

TEST(TypoSuggestions, ComeBeforeHelpVersionAndTheErrorReport) {
  const std::string key = KeyText(64);
  ExpectRun(RunNamed({"--sud", "-h", "--SUB"}), 0,
            Suggestions("--sud", {"--sub", "--aud"}) +
                Suggestions("--SUB", {"--sub", "--key", "--iss", "--aud", "--alg"}) + HelpText(),
            "");
  ExpectVersionRun(RunNamed({"--versio", "--version"}), Suggestions("--versio", {"--version"}));
  // The suggestions for "7" name "-k", so the word after it may be a key.
  ExpectRun(RunNamed({"--sub", "a", "--key", key, "7", "far-from-every-alias", "k"}), 1,
            Suggestions("7", {"-s", "-k", "-h"}) + Suggestions("k", {"-k"}) + HelpText(),
            Report({Unrecognized("7"), Unrecognized("***"), Unrecognized("k")}));
}

}  // namespace
}  // namespace e2e
