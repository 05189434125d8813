// How the command line is read, as the error report and the token show it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "harness.hpp"

namespace e2e {
namespace {

// Any letter or a one-letter word is close enough to the one-letter names.
const std::vector<std::string> kShortNames = {"-s", "-k", "-h"};

TEST(Syntax, ReadingDecidesTheErrorReport) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> errors;
    std::string suggestions = {};
  };
  const Case cases[] = {
      // "-s" with the letter k is the subject "k".
      {{"-sk"}, {kKeyRequired}},
      // A name right after a value-taking option is its value.
      {{"--key", "--sub"}, {kSubRequired}},
      {{"--sub", "--help"}, {kKeyRequired}},
      {{"-kh"}, {kSubRequired}},
      // The suggestions for "--SUB" and "y" name "--key" and "-k": the word
      // after each may be a key.
      {{"--SUB", "x", "-k", "K"},
       {kSubRequired, Unrecognized("--SUB"), Unrecognized("***")},
       Suggestions("--SUB", {"--sub", "--key", "--iss", "--aud", "--alg"}) +
           Suggestions("***", kShortNames)},
      {{"-s", "x", "-k", "K", "y", "5"},
       {Unrecognized("y"), Unrecognized("***")},
       Suggestions("y", kShortNames) + Suggestions("***", kShortNames)},
      {{"jwtmint", "-s", "x", "-k", "K", "jwtmint"}, {Unrecognized("jwtmint")}},
      {{"-s", "x", "-k", "K", "[parse]"}, {Unrecognized("[parse]")}},
      {{"-s", "x", "-k", "K", "--", "-h", "--"},
       {Unrecognized("-h"), Unrecognized("--")},
       Suggestions("-h", {"-h"}) + Suggestions("--", kShortNames)},
      // The suggestions for "-xyz" name "-k".
      {{"-s", "x", "-k", "K", "-xyz", "-x=1"},
       {Unrecognized("-xyz"), Unrecognized("***")},
       Suggestions("-xyz", kShortNames) + Suggestions("***", kShortNames)},
      {{"-s", "x", "-k", "K", "@"}, {Unrecognized("@")}, Suggestions("@", kShortNames)},
      // A subject starting with "@" as an argument of its own names a
      // response file; nothing was read in its place, so "-k" is the value,
      // and the word after it is still taken for a key.
      {{"--sub", "@me", "-k", "K"},
       {"Response file not found 'me'.", kKeyRequired, Unrecognized("***")},
       Suggestions("***", kShortNames)},
  };
  for (const auto& c : cases) {
    ExpectRun(RunProgram(c.args), 1, c.suggestions + HelpText(), Report(c.errors));
  }
}

TEST(Syntax, HelpIsReadAloneOrInABundle) {
  struct Case {
    std::vector<std::string> args;
    std::string suggestions = {};
  };
  const Case cases[] = {
      {{"-s", "x", "-k", "K", "-h?"}},
      {{"-hk", "K", "nothing"}},
      {{"/?"}},
      // The value joined to "--help" is a word of its own that matches nothing.
      {{"--help=x"}, Suggestions("x", kShortNames)},
  };
  for (const auto& c : cases) ExpectRun(RunProgram(c.args), 0, c.suggestions + HelpText(), "");
}

// The payload's "sub" and "iss", when the run printed a token that verifies.
std::string SubjectAndIssuer(const Result& r) {
  if (r.status != 0 || r.err != "" || !r.out.ends_with(kEol)) return "no token: " + Show(r);
  const std::string token = r.out.substr(0, r.out.size() - kEol.size());
  if (TokenParts(token).size() != 3) return "no token: " + Show(r);
  const std::string verified = VerifyWithPyJwt(token, KeyBytes(64), "HS512");
  if (verified.rfind("ERROR", 0) == 0) return verified;
  const std::string payload = Payload(r);
  return StringMember(payload, "sub") + " " + StringMember(payload, "iss");
}

TEST(Syntax, TokenShowsTheValuesRead) {
  const std::string key = KeyText(64);
  struct Case {
    std::vector<std::string> args;
    std::string sub_iss;
  };
  // Without --iss the issuer repeats the subject, hence pairs such as "x x". An attached value may
  // start with "@" without naming a response file. In the case with --iss first, the second word
  // is its value, the third is the option and "-s" is the subject. An empty "--iss=" takes the
  // next word, so the first "-k" is the issuer and the second is the option.
  const Case cases[] = {
      {{"-sVALUE", "-k" + key}, "VALUE VALUE"},
      {{"--sub=x", "--key", key}, "x x"},
      {{"--sub:x", "--key=" + key}, "x x"},
      {{"-s:x", "-k=" + key}, "x x"},
      {{"--sub=@me", "-k", key}, "@me @me"},
      {{"-s@me", "-k", key}, "@me @me"},
      {{"jwtmint", "-s", "x", "-k", key}, "x x"},
      {{"--iss", "--sub", "--sub", "-s", "-k", key}, "-s --sub"},
      {{"--iss=", "-k", "-k", key, "-s", "x"}, "x -k"},
  };
  for (const auto& c : cases) {
    const Result r = RunProgram(c.args);
    EXPECT_EQ(SubjectAndIssuer(r), c.sub_iss) << Show(r);
  }
}

TEST(Syntax, TheHeadIsDroppedWhenItsFileNamePartIsTheCommandName) {
  if (TargetIsWindows()) GTEST_SKIP() << "wine sets element 0 itself; see windows_test.cpp";
  // Started as "./x:y", the command is named "x:y"; the head argument's
  // file-name part is what follows a drive such as "x:".
  RunOptions options;
  options.argv0 = "./x:y";
  const std::string key = KeyText(64);
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> errors;  // none: a token for the subject "a"
  };
  const Case cases[] = {
      {{"-h"}, {}},
      {{"x:y", "-s", "a", "-k", key}, {Unrecognized("x:y")}},
      // Not a directive after it: an unmatched word, shown as "***" since the
      // suggestions for "x:y" name "-k".
      {{"x:y", "[parse]", "-s", "a", "-k", key}, {Unrecognized("x:y"), Unrecognized("***")}},
      {{"./x:y", "-s", "a", "-k", key}, {}},
      {{"/opt/x:y", "-s", "a", "-k", key}, {}},
      {{"C:x:y", "-s", "a", "-k", key}, {}},
  };
  for (const auto& c : cases) {
    const Result r = RunProgram(c.args, options);
    if (c.args.front() == "-h") {
      ExpectRun(r, 0, HelpText("x:y"), "");
    } else if (c.errors.empty()) {
      EXPECT_EQ(SubjectAndIssuer(r), "a a") << Show(r);
    } else {
      // One-letter names are close enough to be suggested.
      ExpectRun(r, 1, Suggestions("x:y", kShortNames) + HelpText("x:y"), Report(c.errors));
    }
  }
}

using SyntaxFiles = InFolder;

TEST_F(SyntaxFiles, ResponseFileWordsAreRead) {
  if (TargetIsWindows())
    GTEST_SKIP()
        << "without a console the program writes in the ANSI code page; see windows_test.cpp";
  dir_.Write("args.rsp", "# subject and key\r\n  -s x\r\n-k K\ry \"two words\"\n\"dropped");
  // UTF-16 LE with its byte-order mark.
  dir_.Write("wide.rsp", std::string("\xff\xfe-\0s\0 \0x\0\n\0\xfc\0", 14));
  std::filesystem::create_directory(dir_.path() + "/sub");
  dir_.Write("sub/outer.rsp", "@sub/inner.rsp -k K");
  dir_.Write("sub/inner.rsp", "-s x z");
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> unmatched;  // with a suggestion, "***" for the word after it
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      // The suggestions for "y" name "-k": the word after it may be a key.
      {{"@args.rsp"}, {"y"}, {Unrecognized("y"), Unrecognized("***")}},
      {{"@wide.rsp", "-k", "K"}, {"\xc3\xbc"}, {Unrecognized("\xc3\xbc")}},
      {{"@sub/outer.rsp"}, {"z"}, {Unrecognized("z")}},
  };
  for (const auto& c : cases) {
    std::string suggestions;
    for (const auto& word : c.unmatched) suggestions += Suggestions(word, kShortNames);
    ExpectRun(Run(c.args), 1, suggestions + HelpText(), Report(c.errors));
  }
}

TEST_F(SyntaxFiles, ResponseFileHoldsTheKey) {
  dir_.Write("key.rsp", "# the signing key\n--key " + KeyText(64) + "\n");
  // Starts with a UTF-8 byte-order mark, which must not become part of "-s". The file also pulls
  // in key.rsp, so one argument supplies a whole command line.
  dir_.Write("both.rsp", "\xef\xbb\xbf-s \"a b\"\r\n@key.rsp\r\n");
  EXPECT_EQ(SubjectAndIssuer(Run({"-s", "x", "@key.rsp"})), "x x");
  // The quoted subject contains a blank, so "a b a b" is the subject "a b" followed by the same
  // text as issuer.
  EXPECT_EQ(SubjectAndIssuer(Run({"@both.rsp"})), "a b a b");
}

TEST_F(SyntaxFiles, ResponseFileFailuresNameTheOuterFile) {
  if (TargetIsWindows())
    GTEST_SKIP() << "the system's message for a folder differs; see windows_test.cpp";
  std::filesystem::create_directory(dir_.path() + "/folder");
  dir_.Write("outer.rsp", "-s x -k K\n@gone.rsp");
  dir_.Write("self.rsp", "-s x @self.rsp");
  dir_.Write("a.rsp", "@b.rsp");
  dir_.Write("b.rsp", "-k K @a.rsp");
  const std::string folder = std::strerror(EISDIR);
  struct Case {
    std::string argument;
    std::string error;
  };
  const Case cases[] = {
      {"@nope.rsp", "Response file not found 'nope.rsp'."},
      {"@outer.rsp", "Response file not found 'outer.rsp'."},
      {"@folder", "Error reading response file 'folder': " + folder},
      {"@self.rsp",
       "Error reading response file 'self.rsp': The response file 'self.rsp' refers to itself."},
      {"@a.rsp",
       "Error reading response file 'a.rsp': The response file 'a.rsp' refers to itself."},
  };
  for (const auto& c : cases) {
    ExpectRun(Run({c.argument}), 1, HelpText(), Report({c.error, kSubRequired, kKeyRequired}));
  }
}

}  // namespace
}  // namespace e2e
