// The process entry and the command name.
#include <gtest/gtest.h>

#include <filesystem>

#include "harness.hpp"

namespace e2e {
namespace {

TEST(Entry, NoArgumentsReportsBothRequiredOptions) {
  ExpectRun(RunProgram({}), 1, HelpText(), Report({kSubRequired, kKeyRequired}));
}

TEST(Entry, RefusedCommandNameEndsWithTheFatalReport) {
  if (TargetIsWindows()) GTEST_SKIP() << "wine sets element 0 itself; see windows_test.cpp";
  struct Case {
    std::string argv0;
    std::string message;
  };
  const Case cases[] = {
      {"/usr/bin/",
       "jwtmint::Failure: An alias cannot be null, empty, or consist entirely of whitespace."},
      {"/opt/jwt\xc2\xa0mint",
       "jwtmint::ArgumentFailure: Alias cannot contain whitespace: \"jwt\xc2\xa0mint\" "
       "(Parameter 'alias')"},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.argv0 = c.argv0;
    ExpectRun(RunProgram({"--sub", "a", "--key", KeyText(64)}, options), 70, "",
              "Unhandled Exception: " + c.message + kEol);
  }
}

TEST(Entry, CommandNameIsTheProgramFileNameWithoutExtensionAndBlanks) {
  if (TargetIsWindows()) GTEST_SKIP() << "wine sets element 0 itself; see windows_test.cpp";
  TempDir dir;
  const std::string copy = dir.path() + "/my jwt.tool.v2";
  std::filesystem::copy_file(ProgramPath(), copy);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  RunOptions options;
  options.program = copy;
  // The command's name shows in the usage line of the help text.
  ExpectRun(RunProgram({"-h"}, options), 0, HelpText("myjwt.tool"), "");

  struct Case {
    std::string argv0;
    std::string name;
  };
  const Case cases[] = {
      {"jwtmint", "jwtmint"},
      {"/usr/local/bin/jwtmint.exe", "jwtmint"},
      {"C:\\Tools\\Jwt Mint.EXE", "JwtMint"},
      {"D:jwtmint.x.exe", "jwtmint.x"},
      {"weird\xc3\xa9name", "weird\xc3\xa9name"},
  };
  for (const auto& c : cases) {
    RunOptions named;
    named.argv0 = c.argv0;
    ExpectRun(RunProgram({"-h"}, named), 0, HelpText(c.name), "", c.argv0);
  }
}

TEST(Entry, NoPartOfAPathsRootIsTheCommandName) {
  if (TargetIsWindows()) GTEST_SKIP() << "wine sets element 0 itself; see windows_test.cpp";
  const std::string refused =
      "Unhandled Exception: jwtmint::Failure: An alias cannot be null, empty, or consist "
      "entirely of whitespace." +
      kEol;
  struct Case {
    std::string argv0;
    std::string name;  // empty: the name is refused
  };
  const Case cases[] = {
      // A share, a device or a drive alone leaves no file name.
      {R"(\\server\share)", ""},
      {R"(\\server\share\)", ""},
      {R"(\\server)", ""},
      {"//server/share", ""},
      {R"(\\?\C:)", ""},
      {R"(\\.\pipe)", ""},
      {R"(\\?\UNC\server\share)", ""},
      {"C:", ""},
      // After the root, the last part is the name.
      {R"(\\server\share\jwt.exe)", "jwt"},
      {"//server/share/bin/jwtmint", "jwtmint"},
      {R"(\\?\C:\tools\jwtmint.exe)", "jwtmint"},
      {R"(\\.\pipe\jwtmint)", "jwtmint"},
      {R"(\\?\UNC\server\share\jwt mint.exe)", "jwtmint"},
      {"./x:y", "x:y"},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.argv0 = c.argv0;
    const Result r = RunProgram({"-h"}, options);
    if (c.name.empty()) {
      ExpectRun(r, 70, "", refused, c.argv0);
    } else {
      ExpectRun(r, 0, HelpText(c.name), "", c.argv0);
    }
  }
}

TEST(Entry, ArgumentsReachTheProgramAsWritten) {
  // An empty argument and wildcard characters stay as they are: here they
  // are the subject and the unmatched word of the error report.
  ExpectRun(RunProgram({"--key", KeyText(64), "--sub", "", "*?"}), 1,
            Suggestions("*?", {"-?"}) + HelpText(), Report({Unrecognized("*?")}));
}

}  // namespace
}  // namespace e2e
