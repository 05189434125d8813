// The whole road of a run, from the arguments through the command
// definition and the facility to the handler's output, with a clock that
// stands still and a console that keeps what is written.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "app/command_definition.hpp"
#include "app/version.hpp"
#include "cli/invoke.hpp"
#include "platform/environment.hpp"
#include "platform/failure.hpp"
#include "platform/path.hpp"
#include "platform/temp.hpp"
#include "recording_console.hpp"
#include "tests/help_texts.hpp"
#include "token_command.hpp"

namespace jwtmint::app {
namespace {

using testing::kFixedNow;

// Pattern keys of 32, 48 and 64 bytes in Base64 (tests/unit/token_support.hpp).
constexpr char kKey32[] = "CzBVep/E6Q4zWH2ix+wRNluApcrvFDleg6jN8hc8YYY=";
constexpr char kKey48[] = "CzBVep/E6Q4zWH2ix+wRNluApcrvFDleg6jN8hc8YYar0PUaP2SJrtP4HUJnjLHW";
constexpr char kKey64[] =
    "CzBVep/E6Q4zWH2ix+wRNluApcrvFDleg6jN8hc8YYar0PUaP2SJrtP4HUJnjLHW+yBFao+02f4jSG2St9wBJg==";

// The completion registration of each run finds its folder, and no tool,
// in a fresh folder of the test's own.
class TokenRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    do {
      dir_ = std::filesystem::temp_directory_path() / ("road-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(dir_));
    const std::u8string utf8 = dir_.u8string();
    folder_ = platform::PathFromText(
        FromUtf8(std::string(reinterpret_cast<const char*>(utf8.data()), utf8.size())));
    for (const char16_t* name : {u"TMPDIR", u"TMP", u"TEMP", u"PATH"}) {
      saved_.emplace_back(name, platform::GetPathVariable(name));
      platform::SetVariable(name, folder_);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) platform::SetVariable(name, value.value_or(Text()));
    std::filesystem::remove_all(dir_);
  }

  struct Run {
    std::string out;
    std::string err;
    int exit_code;
  };

  Run Start(const std::vector<std::string>& args, std::int64_t now = kFixedNow) {
    cli::Launch launch;
    for (const auto& arg : args) launch.arguments.push_back(FromUtf8(arg));
    launch.element0 = testing::kElement0;
    launch.program_path = platform::JoinPath(folder_, u"jwtmint");
    launch.version = VersionText();
    testing::RecordingConsole console;
    const int exit_code =
        cli::Invoke(MakeTokenCommand(launch.element0, [now] { return now; }), launch, console);
    return {console.out, console.err, exit_code};
  }

  std::filesystem::path dir_;
  Text folder_;
  std::vector<std::pair<Text, std::optional<Text>>> saved_;
};

std::string Show(const std::vector<std::string>& args) {
  std::string out;
  for (const auto& arg : args) out += "[" + arg + "] ";
  return out;
}

const std::string kEol = ToUtf8(platform::kLineEnd);

TEST_F(TokenRoad, PrintsTheTokenOfTheFixedInstant) {
  struct Case {
    std::vector<std::string> args;
    std::string token;
  };
  const Case cases[] = {
      // {"sub":"alice","nbf":1735689600,"exp":1735689900,"iat":1735689600,
      //  "iss":"alice","aud":"Kelvane"}
      {{"-s", "alice", "-k", kKey64},
       "eyJhbGciOiJIUzUxMiIsInR5cCI6IkpXVCJ9."
       "eyJzdWIiOiJhbGljZSIsIm5iZiI6MTczNTY4OTYwMCwiZXhwIjoxNzM1Njg5OTAwLCJpYXQiOjE3MzU2ODk2MDAsIml"
       "zcyI6ImFsaWNlIiwiYXVkIjoiS2VsdmFuZSJ9.kJHl0LAa4Ay1Moy03NKTntgXVD0rPXPsXCOlxeiNhg_"
       "wyi6IzkpP8TvkQ5A5CzvHPoYTzJIEMllkmqIKRT939A"},
      // {"sub":"alice",...,"iss":"issuer.example","aud":"Kelvane"}
      {{"--alg", "HS256", "--sub", "alice", "--iss", "issuer.example", "--key", kKey32},
       "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9."
       "eyJzdWIiOiJhbGljZSIsIm5iZiI6MTczNTY4OTYwMCwiZXhwIjoxNzM1Njg5OTAwLCJpYXQiOjE3MzU2ODk2MDAsIml"
       "zcyI6Imlzc3Vlci5leGFtcGxlIiwiYXVkIjoiS2VsdmFuZSJ9.DeP_"
       "ImL4hxM68g2NPdIVW1qGwuhBOHRCLKXgqwf2aY4"},
      // {"sub":"bob","nbf":1735689600,"exp":1735690200,"iat":1735689600,"iss":"bob"}
      {{"-s", "bob", "--expiry=+010", "--aud", "", "-k", kKey48, "--alg:HS384", "--iss", " "},
       "eyJhbGciOiJIUzM4NCIsInR5cCI6IkpXVCJ9."
       "eyJzdWIiOiJib2IiLCJuYmYiOjE3MzU2ODk2MDAsImV4cCI6MTczNTY5MDIwMCwiaWF0IjoxNzM1Njg5NjAwLCJpc3M"
       "iOiJib2IifQ.nvvQ86iPnFOa_IOgTK2aXeVUvafqjzMAEYM0yvLPEiWg4BnWuKmn1zp-EdDQmGsZ"},
  };
  for (const auto& c : cases) {
    const Run run = Start(c.args);
    EXPECT_EQ(run.out, c.token + kEol) << Show(c.args);
    EXPECT_EQ(run.err, "") << Show(c.args);
    EXPECT_EQ(run.exit_code, 0) << Show(c.args);
  }
}

TEST_F(TokenRoad, ReadsTheClockGiven) {
  // 2025-01-01T01:00:00.5Z: the fraction is dropped.
  // {"sub":"alice","nbf":1735693200,"exp":1735693500,"iat":1735693200,...}
  const Run run = Start({"-s", "alice", "-k", kKey64}, 638'712'900'005'000'000);
  EXPECT_EQ(
      run.out,
      "eyJhbGciOiJIUzUxMiIsInR5cCI6IkpXVCJ9."
      "eyJzdWIiOiJhbGljZSIsIm5iZiI6MTczNTY5MzIwMCwiZXhwIjoxNzM1NjkzNTAwLCJpYXQiOjE3MzU2OTMyMDAs"
      "ImlzcyI6ImFsaWNlIiwiYXVkIjoiS2VsdmFuZSJ9.SMfQV5rCgZRHKH4JD8QVy911hjOunIX9jrwyNCXwRHm28NNRy1-"
      "w1O1SVG2bSBVaB9zVGvPkh1MRmBRfR4eBPg" +
          kEol);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_code, 0);
}

TEST_F(TokenRoad, ReportsTheHandlersFailureInRed) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"-s", "a", "-k", "!!!!"},
       "The input is not a valid Base-64 string as it contains a non-base 64 character, more than "
       "two padding characters, or an illegal character among the padding characters."},
      // The instants of the fixed clock, exactly.
      {{"-s", "a", "-k", kKey64, "--expiry", "0"},
       "IDX12401: Expires: '01/01/2025 00:00:00' must be after NotBefore: '01/01/2025 00:00:00'."},
      {{"-s", "a", "-k", kKey64, "--expiry", "-1064521440"},
       "IDX12401: Expires: '01/01/0001 00:00:00' must be after NotBefore: '01/01/2025 00:00:00'."},
      {{"-s", "a", "-k", kKey64, "--expiry", "-1064521441"},
       "The added or subtracted value results in an un-representable Instant. (Parameter "
       "'value')"},
  };
  for (const auto& c : cases) {
    const Run run = Start(c.args);
    EXPECT_EQ(run.out, "") << Show(c.args);
    EXPECT_EQ(run.err, "{red}Error: " + c.message + kEol + "{reset}") << Show(c.args);
    EXPECT_EQ(run.exit_code, 1) << Show(c.args);
  }
}

TEST_F(TokenRoad, ParseErrorsAndHelpComeFromTheFacility) {
  const std::string help = test_texts::UnlimitedHelp(kEol);
  Run run = Start({"--sub", "a"});
  EXPECT_EQ(run.out, help);
  EXPECT_EQ(run.err, "{reset}{red}Option '--key' is required." + kEol + kEol + "{reset}");
  EXPECT_EQ(run.exit_code, 1);

  run = Start({"-s", "a", "-k", kKey64, "-h"});
  EXPECT_EQ(run.out, help);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_code, 0);

  run = Start({"--version"});
  EXPECT_EQ(run.out, ToUtf8(VersionText()) + kEol);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exit_code, 0);
}

TEST(MakeTokenCommand, IsNamedAfterElement0OrRefused) {
  const platform::Clock clock = [] { return kFixedNow; };
  EXPECT_EQ(MakeTokenCommand(u"C:\\tools\\jwt mint.v2.exe", clock).Name(), u"jwtmint.v2");
  EXPECT_EQ(MakeTokenCommand(u"/usr/bin/jwtmint", clock).Name(), u"jwtmint");
  struct Case {
    Text element0;
    std::string failure;
  };
  const Case cases[] = {
      {u"C:\\",
       "jwtmint::Failure: An alias cannot be null, empty, or consist entirely of "
       "whitespace."},
      {u"/opt/ .exe",
       "jwtmint::Failure: An alias cannot be null, empty, or consist entirely of "
       "whitespace."},
      {u"/opt/a\u00a0b",
       "jwtmint::ArgumentFailure: Alias cannot contain whitespace: "
       "\"a\u00a0b\" (Parameter 'alias')"},
  };
  for (const auto& c : cases) {
    std::string failure = "no failure";
    try {
      MakeTokenCommand(c.element0, clock);
    } catch (const std::exception& raised) {
      failure = ToUtf8(DescribeFailure(raised));
    }
    EXPECT_EQ(failure, c.failure) << ToUtf8(c.element0);
  }
}

TEST(VersionText, IsTheVersionAndTheRevision) {
  EXPECT_TRUE(std::regex_match(ToUtf8(VersionText()), std::regex("1\\.0\\.0-beta\\+[0-9a-f]{40}")))
      << ToUtf8(VersionText());
}

}  // namespace
}  // namespace jwtmint::app
