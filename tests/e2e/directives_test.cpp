// The "parse", "suggest" and "env" directives and the typo suggestions.
#include <gtest/gtest.h>

#include "harness.hpp"

namespace e2e {
namespace {

// Runs under a fixed name so the command is "jwtmint".
Result RunNamed(const std::vector<std::string>& args, RunOptions options = {}) {
  options.argv0 = "/usr/local/bin/jwtmint";
  return RunProgram(args, options);
}

std::string Block(const std::string& argument, const std::vector<std::string>& aliases) {
  std::string out = "'" + argument + "' was not matched. Did you mean one of the following?\r\n";
  for (const auto& alias : aliases) out += alias + "\r\n";
  return out;
}

TEST(TypoSuggestions, ComeBeforeHelpVersionAndTheErrorReport) {
  const std::string key = KeyText(64);
  {
    const Result r = RunNamed({"--sud", "-h", "--SUB"});
    EXPECT_EQ(r.out, Block("--sud", {"--sub", "--aud"}) +
                         Block("--SUB", {"--sub", "--key", "--iss", "--aud", "--alg"}) + HelpText())
        << Show(r);
    EXPECT_EQ(r.err, "") << Show(r);
    EXPECT_EQ(r.status, 0) << Show(r);
  }
  {
    const Result version = RunNamed({"--version"});
    const Result r = RunNamed({"--versio", "--version"});
    EXPECT_EQ(r.out, Block("--versio", {"--version"}) + version.out) << Show(r);
    EXPECT_EQ(r.status, 0) << Show(r);
  }
  {
    const Result r = RunNamed({"--sub", "a", "--key", key, "7", "far-from-every-alias", "k"});
    EXPECT_EQ(r.out, Block("7", {"-s", "-k", "-h"}) + Block("k", {"-k"}) + HelpText()) << Show(r);
    EXPECT_EQ(r.err,
              "Unrecognized command or argument '7'.\r\n"
              "Unrecognized command or argument 'far-from-every-alias'.\r\n"
              "Unrecognized command or argument 'k'.\r\n\r\n")
        << Show(r);
    EXPECT_EQ(r.status, 1) << Show(r);
  }
}

}  // namespace
}  // namespace e2e
