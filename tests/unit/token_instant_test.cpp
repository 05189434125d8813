#include <gtest/gtest.h>

#include "platform/ticks.hpp"
#include "tests/unit/token_support.hpp"
#include "token/instant.hpp"

namespace jwtmint::token {
namespace {

using testing::FailureOf;

constexpr std::int64_t kUnixEpoch = platform::kUnixEpochTicks;  // 1970-01-01T00:00:00Z
constexpr std::int64_t k2025 = 638'712'864'000'000'000;         // 2025-01-01T00:00:00Z
constexpr char kUnrepresentable[] =
    "jwtmint::ArgumentFailure: The added or subtracted value results in an un-representable "
    "Instant. (Parameter 'value')";

TEST(AddMinutes, AddsWholeMinutesWithinTheRange) {
  struct Case {
    std::int64_t ticks;
    std::int32_t minutes;
    std::int64_t expected;
  };
  // A minute is 600,000,000 ticks. The start of 2025 lies exactly 1,064,521,440 minutes after tick
  // 0, so subtracting that many lands on the lowest valid instant.
  const Case cases[] = {
      {k2025, 5, k2025 + 3'000'000'000},
      {k2025 + 1, -5, k2025 + 1 - 3'000'000'000},
      {k2025, 0, k2025},
      {k2025, 2'147'483'647, k2025 + 2'147'483'647LL * 600'000'000},
      {k2025, -1'064'521'440, 0},
      {kMaxTicks - 600'000'000, 1, kMaxTicks},
      {0, 0, 0},
      {kMaxTicks, 0, kMaxTicks},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AddMinutes(Instant{c.ticks}, c.minutes).ticks, c.expected)
        << c.ticks << " + " << c.minutes;
  }
}

TEST(AddMinutes, ResultOutsideTheRangeFailsNamingValue) {
  struct Case {
    std::int64_t ticks;
    std::int32_t minutes;
  };
  // These go just past the limits: one minute more than 2025 has behind it, and a start from which
  // one minute ends a single tick above kMaxTicks.
  const Case cases[] = {
      {k2025, -1'064'521'441}, {k2025, -2'147'483'647 - 1},  {0, -1},
      {kMaxTicks, 1},          {kMaxTicks - 599'999'999, 1}, {kMaxTicks, 2'147'483'647},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureOf([&] { AddMinutes(Instant{c.ticks}, c.minutes); }), kUnrepresentable)
        << c.ticks << " + " << c.minutes;
  }
}

TEST(NumericDate, WholeSecondsSince1970ThroughADouble) {
  struct Case {
    std::int64_t ticks;
    std::int64_t seconds;
  };
  // Instants before 1970 give 0, not a negative number. Near 1.7 billion seconds doubles are about
  // 0.00000024 apart, so 0.9999999 rounds up to the next second while 0.9999998 stays below it.
  const Case cases[] = {
      {0, 0},
      {kUnixEpoch - 10'000'000, 0},
      {kUnixEpoch - 1, 0},
      {kUnixEpoch, 0},
      {kUnixEpoch + 1, 0},
      {kUnixEpoch + 9'999'999, 0},
      {kUnixEpoch + 10'000'000, 1},
      {k2025, 1'735'689'600},
      {k2025 + 1'234'567, 1'735'689'600},
      // Just below a whole second: the difference rounds up to it as a double.
      {k2025 + 9'999'999, 1'735'689'601},
      {k2025 + 9'999'998, 1'735'689'600},
      {kMaxTicks, 253'402'300'800},
  };
  for (const auto& c : cases) EXPECT_EQ(NumericDate(Instant{c.ticks}), c.seconds) << c.ticks;
}

TEST(FormatInstant, ShowsTheUtcDateAndTimeWithoutFraction) {
  struct Case {
    std::int64_t ticks;
    std::string text;
  };
  // The fraction is cut, not rounded: one tick before 1970 still shows 23:59:59 of the day before.
  const Case cases[] = {
      {0, "01/01/0001 00:00:00"},
      {997'093'230'000'000, "02/29/0004 01:02:03"},
      {315'253'727'990'000'000, "12/31/0999 23:59:59"},
      {599'317'055'990'000'000, "02/28/1900 23:59:59"},
      {kUnixEpoch, "01/01/1970 00:00:00"},
      {kUnixEpoch - 1, "12/31/1969 23:59:59"},
      {630'874'656'000'000'000, "03/01/2000 00:00:00"},
      {638'448'087'099'999'990, "02/29/2024 13:05:09"},
      {k2025 + 9'999'999, "01/01/2025 00:00:00"},
      {662'695'344'000'000'000, "12/31/2100 12:00:00"},
      {kMaxTicks, "12/31/9999 23:59:59"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToUtf8(FormatInstant(Instant{c.ticks})), c.text);
}

}  // namespace
}  // namespace jwtmint::token
