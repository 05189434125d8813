// The clock's ticks, on every platform.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

#include "platform/process.hpp"
#include "platform/ticks.hpp"

namespace jwtmint::platform {
namespace {

TEST(Clock, UnixEpochIsTheDaysOfTheYearsOneTo1969) {
  std::int64_t days = 0;
  for (int year = 1; year < 1970; ++year) {
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    days += leap ? 366 : 365;
  }
  EXPECT_EQ(kUnixEpochTicks, days * 86'400 * kTicksPerSecond);
}

TEST(Clock, CountsTicksFromTheYearOne) {
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  const std::int64_t seconds = (UtcNowTicks() - kUnixEpochTicks) / kTicksPerSecond;
  const std::int64_t after = static_cast<std::int64_t>(std::time(nullptr));
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, after);
}

}  // namespace
}  // namespace jwtmint::platform
