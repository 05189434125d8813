// How the command line is read, as the error report and the token show it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "harness.hpp"

namespace e2e {
namespace {

const std::string kRequiredSub = "Option '--sub' is required." + kEol;
const std::string kRequiredKey = "Option '--key' is required." + kEol;

std::string Unrecognized(const std::string& argument) {
  return "Unrecognized command or argument '" + argument + "'." + kEol;
}

TEST(Syntax, ReadingDecidesTheErrorReport) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      // "-s" with the letter k is the subject "k".
      {{"-sk"}, kRequiredKey + kEol},
      // A name right after a value-taking option is its value.
      {{"--key", "--sub"}, kRequiredSub + kEol},
      {{"--sub", "--help"}, kRequiredKey + kEol},
      {{"-kh"}, kRequiredSub + kEol},
      // The suggestions for "--SUB" and "y" name "--key" and "-k": the word
      // after each may be a key.
      {{"--SUB", "x", "-k", "K"},
       kRequiredSub + Unrecognized("--SUB") + Unrecognized("***") + kEol},
      {{"-s", "x", "-k", "K", "y", "5"}, Unrecognized("y") + Unrecognized("***") + kEol},
      {{"jwtmint", "-s", "x", "-k", "K", "jwtmint"}, Unrecognized("jwtmint") + kEol},
      {{"-s", "x", "-k", "K", "[parse]"}, Unrecognized("[parse]") + kEol},
      {{"-s", "x", "-k", "K", "--", "-h", "--"}, Unrecognized("-h") + Unrecognized("--") + kEol},
      // The suggestions for "-xyz" name "-k".
      {{"-s", "x", "-k", "K", "-xyz", "-x=1"}, Unrecognized("-xyz") + Unrecognized("***") + kEol},
      {{"-s", "x", "-k", "K", "@"}, Unrecognized("@") + kEol},
      // A subject starting with "@" as an argument of its own names a
      // response file; nothing was read in its place, so "-k" is the value,
      // and the word after it is still taken for a key.
      {{"--sub", "@me", "-k", "K"},
       "Response file not found 'me'." + kEol + kRequiredKey + Unrecognized("***") + kEol},
  };
  for (const auto& c : cases) {
    const Result r = RunProgram(c.args);
    EXPECT_EQ(r.status, 1) << Show(r);
    EXPECT_EQ(r.err, c.err) << Show(r);
  }
}

TEST(Syntax, HelpIsReadAloneOrInABundle) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"-s", "x", "-k", "K", "-h?"}, {"-hk", "K", "nothing"}, {"/?"}, {"--help=x"}}) {
    const Result r = RunProgram(args);
    EXPECT_EQ(r.status, 0) << Show(r);
    EXPECT_EQ(r.err, "") << Show(r);
  }
}

// The payload's "sub" and "iss", when the run printed a token that verifies.
std::string SubjectAndIssuer(const Result& r) {
  if (r.status != 0 || r.err != "" || !r.out.ends_with(kEol)) return "no token: " + Show(r);
  const std::string token = r.out.substr(0, r.out.size() - kEol.size());
  const std::vector<std::string> parts = TokenParts(token);
  if (parts.size() != 3) return "no token: " + Show(r);
  const std::string verified = VerifyWithPyJwt(token, KeyBytes(64), "HS512");
  if (verified.rfind("ERROR", 0) == 0) return verified;
  const std::string payload = Base64UrlDecode(parts[1]);
  const auto member = [&](const std::string& name) {
    const std::string head = "\"" + name + "\":\"";
    const std::size_t at = payload.find(head);
    if (at == std::string::npos) return std::string("?");
    const std::size_t start = at + head.size();
    return payload.substr(start, payload.find('"', start) - start);
  };
  return member("sub") + " " + member("iss");
}

TEST(Syntax, TokenShowsTheValuesRead) {
  const std::string key = KeyText(64);
  struct Case {
    std::vector<std::string> args;
    std::string sub_iss;
  };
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
  const std::string help = RunProgram({"-h"}, options).out;
  ASSERT_NE(help.find("  x:y [options]" + kEol), std::string::npos) << help;
  const std::string key = KeyText(64);
  struct Case {
    std::vector<std::string> args;
    std::string err;  // empty: a token for the subject "a"
  };
  const Case cases[] = {
      {{"x:y", "-s", "a", "-k", key}, Unrecognized("x:y") + kEol},
      // Not a directive after it: an unmatched word, shown as "***" since the
      // suggestions for "x:y" name "-k".
      {{"x:y", "[parse]", "-s", "a", "-k", key}, Unrecognized("x:y") + Unrecognized("***") + kEol},
      {{"./x:y", "-s", "a", "-k", key}, ""},
      {{"/opt/x:y", "-s", "a", "-k", key}, ""},
      {{"C:x:y", "-s", "a", "-k", key}, ""},
  };
  for (const auto& c : cases) {
    const Result r = RunProgram(c.args, options);
    if (c.err.empty()) {
      EXPECT_EQ(SubjectAndIssuer(r), "a a") << Show(r);
    } else {
      EXPECT_EQ(r.status, 1) << Show(r);
      EXPECT_EQ(r.err, c.err) << Show(r);
      // One-letter names are close enough to be suggested.
      EXPECT_EQ(r.out, "'x:y' was not matched. Did you mean one of the following?" + kEol + "-s" +
                           kEol + "-k" + kEol + "-h" + kEol + help)
          << Show(r);
    }
  }
}

class SyntaxFiles : public ::testing::Test {
 protected:
  Result Run(const std::vector<std::string>& args) {
    RunOptions options;
    options.cwd = dir_.path();
    return RunProgram(args, options);
  }
  TempDir dir_;
};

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
    std::string err;
  };
  const Case cases[] = {
      // The suggestions for "y" name "-k": the word after it may be a key.
      {{"@args.rsp"}, Unrecognized("y") + Unrecognized("***") + kEol},
      {{"@wide.rsp", "-k", "K"}, Unrecognized("\xc3\xbc") + kEol},
      {{"@sub/outer.rsp"}, Unrecognized("z") + kEol},
  };
  for (const auto& c : cases) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, 1) << Show(r);
    EXPECT_EQ(r.err, c.err) << Show(r);
  }
}

TEST_F(SyntaxFiles, ResponseFileHoldsTheKey) {
  dir_.Write("key.rsp", "# the signing key\n--key " + KeyText(64) + "\n");
  dir_.Write("both.rsp", "\xef\xbb\xbf-s \"a b\"\r\n@key.rsp\r\n");
  EXPECT_EQ(SubjectAndIssuer(Run({"-s", "x", "@key.rsp"})), "x x");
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
    const Result r = Run({c.argument});
    EXPECT_EQ(r.status, 1) << Show(r);
    EXPECT_EQ(r.err, c.error + kEol + kRequiredSub + kRequiredKey + kEol) << Show(r);
  }
}

}  // namespace
}  // namespace e2e
