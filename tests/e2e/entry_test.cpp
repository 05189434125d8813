// The process entry and the command name.
#include <gtest/gtest.h>

#include <filesystem>

#include "harness.hpp"

namespace e2e {
namespace {

TEST(Entry, NoArgumentsReportsBothRequiredOptions) {
  const Result r = RunProgram({});
  EXPECT_EQ(r.status, 1) << Show(r);
  EXPECT_EQ(r.err, "Option '--sub' is required.\r\nOption '--key' is required.\r\n\r\n") << Show(r);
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
    EXPECT_NE(r.err.find(c.message + "\r\n"), std::string::npos) << Show(r);
  }
}

}  // namespace
}  // namespace e2e
