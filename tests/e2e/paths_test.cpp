// Bytes that are not valid UTF-8: replaced in the texts the program reads
// from response files and shows, kept exactly in the names of files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// U+FFFD as UTF-8, and as the program under test writes it: without a
// console the Windows program writes the ANSI code page, which has no place
// for it.
const std::string kR = "\xef\xbf\xbd";
const std::string kShownR = TargetIsWindows() ? "?" : kR;

const char kNotOnWindows[] =
    "file names, environment values and arguments of a Windows program are UTF-16, never bytes "
    "that are not UTF-8";

std::string Diagram(const std::string& given) {
  return "[ jwtmint " + given + " *[ --expiry <5> ] *[ --aud <Kelvane> ] *[ --alg <HS512> ] ]" +
         kEol;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The subject of the token that a run printed, as the payload's JSON has it.
std::string Subject(const Result& r) { return StringMember(Payload(r), "sub"); }

using PathsFiles = InFolder;

TEST_F(PathsFiles, InvalidInputInResponseFilesBecomesReplacementCharacters) {
  using namespace std::string_literals;
  // An encoded surrogate pair in UTF-8: six maximal invalid subparts.
  dir_.Write("f.rsp",
             "-s a\xed\xa0\xbd\xed\xb8\x80"
             "b");
  // UTF-16 LE: a lone high unit, quotes, a lone low unit.
  dir_.Write("q.rsp", "\xff\xfe-\0s\0 \0=\xd8\"\0\"\0\0\xde"s);
  // UTF-16 BE: a reversed pair, then a valid one.
  dir_.Write("r.rsp", "\xfe\xff\0-\0s\0 \xde\0\xd8=\xd8=\xde\0"s);
  struct Case {
    const char* file;
    std::string sub;   // as UTF-8
    std::string json;  // as the token's payload writes it
  };
  const Case cases[] = {
      {"f.rsp", "a" + Repeat(kR, 6) + "b", "a" + Repeat(kR, 6) + "b"},
      {"q.rsp", Repeat(kR, 2), Repeat(kR, 2)},
      {"r.rsp", Repeat(kR, 2) + "\xf0\x9f\x98\x80", Repeat(kR, 2) + "\\uD83D\\uDE00"},
  };
  for (const auto& c : cases) {
    // The ANSI code page has a question mark for each UTF-16 unit it lacks.
    std::string shown = c.sub;
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{kR, kShownR},
          {"\xf0\x9f\x98\x80", TargetIsWindows() ? "??" : "\xf0\x9f\x98\x80"}}) {
      for (std::size_t at = 0; (at = shown.find(from, at)) != std::string::npos;) {
        shown.replace(at, from.size(), to);
        at += to.size();
      }
    }
    ExpectRun(Run({"[parse]", "-k", "x", std::string("@") + c.file}), 0,
              Diagram("[ -k <***> ] [ -s <" + shown + "> ]"), "", c.file);
    // The token holds real U+FFFD characters, written as themselves.
    const Result token = Run({"-k", KeyText(64), std::string("@") + c.file});
    EXPECT_EQ(token.status, 0) << Show(token);
    EXPECT_EQ(token.err, "") << Show(token);
    EXPECT_EQ(Subject(token), c.json) << Show(token);
  }
}

TEST_F(PathsFiles, ArgumentsKeepTheirOwnRule) {
  if (TargetIsWindows()) GTEST_SKIP() << kNotOnWindows;
  // On the command line an encoded surrogate is that lone surrogate: one
  // U+FFFD shown, the escape of U+FFFD in the token's JSON.
  const Result parse = Run({"[parse]", "-k", "x", "-s",
                            "a\xed\xa0\x80"
                            "b"});
  ExpectRun(parse, 0, Diagram("[ -k <***> ] [ -s <a" + kR + "b> ]"), "");
  const Result token = Run({"-k", KeyText(64), "-s",
                            "a\xed\xa0\x80"
                            "b"});
  EXPECT_EQ(token.status, 0) << Show(token);
  EXPECT_EQ(token.err, "") << Show(token);
  EXPECT_EQ(Subject(token), "a\\uFFFDb") << Show(token);
}

TEST_F(PathsFiles, ResponseFilesAreOpenedByTheBytesOfTheirNames) {
  if (TargetIsWindows()) GTEST_SKIP() << kNotOnWindows;
  // The other name is the one that the first shows as.
  dir_.Write("name\xff.rsp", "-s right");
  dir_.Write("name" + kR + ".rsp", "-s wrong");
  dir_.Write("gone" + kR + ".rsp", "-s wrong");
  dir_.Write("outer.rsp", "-s x -k K\n@iss\xfe.rsp");
  dir_.Write("iss\xfe.rsp", "--iss right");
  dir_.Write("iss" + kR + ".rsp", "--iss wrong");
  dir_.Write("outer-gone.rsp", "-s x -k K @gone\xff.rsp");

  ExpectRun(Run({"[parse]", "-k", "K", "@name\xff.rsp"}), 0, Diagram("[ -k <***> ] [ -s <right> ]"),
            "");
  ExpectRun(Run({"[parse]", "@outer.rsp"}), 0, Diagram("[ -s <x> ] [ -k <***> ] [ --iss <right> ]"),
            "");

  struct Case {
    std::string argument;
    std::string failure;
  };
  const Case cases[] = {
      {"@gone\xff.rsp", "Response file not found 'gone" + kR + ".rsp'."},
      {"@outer-gone.rsp", "Response file not found 'outer-gone.rsp'."},
  };
  for (const auto& c : cases) {
    ExpectRun(Run({c.argument}), 1, HelpText(), Report({c.failure, kSubRequired, kKeyRequired}));
  }
}

TEST(Paths, TheMarkerFolderIsMadeInTheTemporaryFolderOfThoseBytes) {
  if (TargetIsWindows()) GTEST_SKIP() << kNotOnWindows;
  TempDir base;
  const std::string tmp = base.path() + "/t\xff";
  fs::create_directory(tmp);
  // The folders that the other names would show as.
  fs::create_directory(base.path() + "/t" + kR);
  fs::create_directory(base.path() + "/gone" + kR);

  RunOptions options;
  options.env["TMPDIR"] = tmp;
  ExpectRun(RunProgram({"-h"}, options), 0, HelpText(), "");
  EXPECT_EQ(Names(MarkerFolder(tmp)).size(), 1u);

  // The environment directive sets the bytes it is given.
  const std::string other = base.path() + "/d\xfe";
  fs::create_directory(other);
  ExpectRun(RunProgram({"[env:TMPDIR=" + other + "]", "-h"}, options), 0, HelpText(), "");
  EXPECT_EQ(Names(MarkerFolder(other)).size(), 1u);

  const std::string gone = base.path() + "/gone\xff";
  const std::string failure =
      "Unhandled exception: jwtmint::IoFailure: Cannot create the folder '" +
      MarkerFolder(base.path() + "/gone" + kR) + "': No such file or directory" + kEol;
  options.env["TMPDIR"] = gone;
  ExpectRun(RunProgram({"-h"}, options), 1, "", failure);
  options.env["TMPDIR"] = base.path();
  ExpectRun(RunProgram({"[env:TMPDIR=" + gone + "]", "-h"}, options), 1, "", failure);

  // Nothing went where the shown names point.
  EXPECT_EQ(Names(base.path() + "/t" + kR), std::vector<std::string>{});
  EXPECT_EQ(Names(base.path() + "/gone" + kR), std::vector<std::string>{});
}

TEST(Paths, TheRegistrationToolGetsTheBytesOfTheProgramsPath) {
  if (TargetIsWindows()) GTEST_SKIP() << kNotOnWindows;
  // The program files and the tool in a folder found through PATH.
  TempDir base;
  const std::string bin = base.path() + "/bin\xfe";
  fs::create_directory(bin);
  const std::string record = base.path() + "/args";
  PlantTool(bin, kTool, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record + "'\n");
  // Two names that show alike: each program file has its own marker.
  const std::string names[] = {"mint\xff", "mint\xfe"};
  for (const std::string& name : names) {
    fs::copy_file(ProgramPath(), bin + "/" + name);
  }
  TempDir tmp;
  RunOptions options;
  options.env["TMPDIR"] = tmp.path();
  options.env["PATH"] = bin + ":/usr/bin:/bin";
  std::string expected;
  for (const std::string& name : names) {
    const Result r =
        RunCommand({"/usr/bin/env", name, "--sub", "a", "--key", KeyText(64)}, options);
    EXPECT_EQ(r.status, 0) << Show(r);
    EXPECT_EQ(r.err, "") << Show(r);
    EXPECT_EQ(TokenParts(r.out.substr(0, r.out.size() - kEol.size())).size(), 3u) << Show(r);
    expected += fs::canonical(bin + "/" + name).string() + "\n";
  }
  EXPECT_EQ(ReadFile(record), expected);
  EXPECT_EQ(Names(MarkerFolder(tmp.path())).size(), 2u);
}

}  // namespace
}  // namespace e2e
