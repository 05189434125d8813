#include "token/instant.hpp"

#include "platform/ticks.hpp"
#include "token/messages.hpp"

namespace jwtmint::token {
namespace {

using platform::kTicksPerSecond;
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
using platform::kUnixEpochTicks;

struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};

// The proleptic Gregorian date of a count of days since 1970-01-01.
CivilDate FromDays(std::int64_t days) {
  days += 719'468;  // days from 0000-03-01 to 1970-01-01
  const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
  const std::int64_t day_of_era = days - era * 146'097;
  // Leap days are taken out so that a year counts 365. The last term holds the era's final day in
  // year 399: 146,096 - 100 + 4 - 1 = 145,999, just below 400 * 365.
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1'460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;  // March is 0
  const auto day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  const auto month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  // January and February end a year that began in March, hence the 1: day 0 gives 369 + 4 * 400 +
  // 1 = 1970.
  return {year_of_era + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Digits beyond the width are lost from the left; zero or a negative value gives only zeros.
void AppendDigits(Text& out, std::int64_t value, int width) {
  Text digits(static_cast<std::size_t>(width), u'0');
  for (int i = width - 1; i >= 0 && value > 0; --i, value /= 10) {
    digits[static_cast<std::size_t>(i)] = static_cast<char16_t>(u'0' + value % 10);
  }
  out += digits;
}

}  // namespace

Instant AddMinutes(Instant instant, std::int32_t minutes) {
  // At most 2^31 * 6e8 in magnitude; with ticks in range the sum cannot
  // overflow 64 bits.
  const std::int64_t ticks = instant.ticks + std::int64_t{minutes} * kTicksPerMinute;
  // Minutes may be negative, so both ends are tested. The upper one keeps the year FormatInstant
  // prints within four digits.
  if (ticks < 0 || ticks > kMaxTicks) throw messages::UnrepresentableInstant();
  return Instant{ticks};
}

std::int64_t NumericDate(Instant instant) {
  if (instant.ticks <= kUnixEpochTicks) return 0;
  const double elapsed = static_cast<double>(instant.ticks - kUnixEpochTicks);
  return static_cast<std::int64_t>(elapsed / static_cast<double>(kTicksPerSecond));
}

Text FormatInstant(Instant instant) {
  const std::int64_t days_since_0001 = instant.ticks / kTicksPerDay;
  const std::int64_t second_of_day = instant.ticks % kTicksPerDay / kTicksPerSecond;
  const CivilDate date = FromDays(days_since_0001 - kUnixEpochTicks / kTicksPerDay);
  Text out;
  AppendDigits(out, date.month, 2);
  out += u'/';
  AppendDigits(out, date.day, 2);
  out += u'/';
  AppendDigits(out, date.year, 4);
  out += u' ';
  AppendDigits(out, second_of_day / 3600, 2);
  out += u':';
  AppendDigits(out, second_of_day / 60 % 60, 2);
  out += u':';
  AppendDigits(out, second_of_day % 60, 2);
  return out;
}

}  // namespace jwtmint::token
