// The process entry and the command name.
#include <gtest/gtest.h>

#include <filesystem>

#include "harness.hpp"

namespace e2e {
namespace {

TEST(Entry, NoArgumentsReportsBothRequiredOptions) {
  const Result r = RunProgram({});
  EXPECT_EQ(r.status, 1) << Show(r);
  EXPECT_EQ(r.err,
            "Option '--sub' is required." + kEol + "Option '--key' is required." + kEol + kEol)
      << Show(r);
}

TEST(Entry, RefusedCommandNameEndsWithTheFatalReport) {
  if (TargetIsWindows()) GTEST_SKIP() << "wine sets element 0 itself; see windows_test.cpp";
  struct Case {
    std::string argv0;
    std::string message;
  };
  const Case cases[] = {
      {"/usr/bin/", "An alias cannot be null, empty, or consist entirely of whitespace."},
      {"/opt/jwt\xc2\xa0mint",
       "Alias cannot contain whitespace: \"jwt\xc2\xa0mint\" (Parameter 'alias')"},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.argv0 = c.argv0;
    const Result r = RunProgram({"--sub", "a", "--key", KeyText(64)}, options);
    EXPECT_EQ(r.status, 70) << Show(r);
    EXPECT_EQ(r.out, "") << Show(r);
    EXPECT_EQ(r.err.rfind("Unhandled Exception: ", 0), 0u) << Show(r);
    EXPECT_NE(r.err.find(c.message + kEol), std::string::npos) << Show(r);
  }
}

// The command's name shows in the usage line of the help text.
std::string UsageLine(const Result& r) {
  const std::size_t start = r.out.find("Usage:" + kEol);
  if (start == std::string::npos) return "<no usage line>";
  const std::size_t line = start + std::string("Usage:").size() + kEol.size();
  return r.out.substr(line, r.out.find(kEol, line) - line);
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
  const Result r = RunProgram({"-h"}, options);
  EXPECT_EQ(r.status, 0) << Show(r);
  EXPECT_EQ(UsageLine(r), "  myjwt.tool [options]") << Show(r);

  struct Case {
    std::string argv0;
    std::string usage;
  };
  const Case cases[] = {
      {"jwtmint", "  jwtmint [options]"},
      {"/usr/local/bin/jwtmint.exe", "  jwtmint [options]"},
      {"C:\\Tools\\Jwt Mint.EXE", "  JwtMint [options]"},
      {"D:jwtmint.x.exe", "  jwtmint.x [options]"},
      {"weird\xc3\xa9name", "  weird\xc3\xa9name [options]"},
  };
  for (const auto& c : cases) {
    RunOptions named;
    named.argv0 = c.argv0;
    const Result n = RunProgram({"-h"}, named);
    EXPECT_EQ(n.status, 0) << Show(n);
    EXPECT_EQ(UsageLine(n), c.usage) << Show(n);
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
    std::string usage;  // empty: the name is refused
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
      {R"(\\server\share\jwt.exe)", "  jwt [options]"},
      {"//server/share/bin/jwtmint", "  jwtmint [options]"},
      {R"(\\?\C:\tools\jwtmint.exe)", "  jwtmint [options]"},
      {R"(\\.\pipe\jwtmint)", "  jwtmint [options]"},
      {R"(\\?\UNC\server\share\jwt mint.exe)", "  jwtmint [options]"},
      {"./x:y", "  x:y [options]"},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.argv0 = c.argv0;
    const Result r = RunProgram({"-h"}, options);
    if (c.usage.empty()) {
      EXPECT_EQ(r.status, 70) << Show(r);
      EXPECT_EQ(r.out, "") << Show(r);
      EXPECT_EQ(r.err, refused) << Show(r);
    } else {
      EXPECT_EQ(r.status, 0) << Show(r);
      EXPECT_EQ(UsageLine(r), c.usage) << Show(r);
      EXPECT_EQ(r.err, "") << Show(r);
    }
  }
}

TEST(Entry, ArgumentsReachTheProgramAsWritten) {
  // An empty argument and wildcard characters stay as they are: here they
  // are the subject and the unmatched word of the error report.
  const Result r = RunProgram({"--key", KeyText(64), "--sub", "", "*?"});
  EXPECT_EQ(r.status, 1) << Show(r);
  EXPECT_EQ(r.err, "Unrecognized command or argument '*?'." + kEol + kEol) << Show(r);
}

}  // namespace
}  // namespace e2e
