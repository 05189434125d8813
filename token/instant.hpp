// Instants: ticks of 100 ns since 0001-01-01T00:00:00 UTC.
#pragma once

#include <cstdint>

#include "platform/text.hpp"

namespace jwtmint::token {

struct Instant {
  std::int64_t ticks = 0;  // 0 to kMaxTicks
};

inline constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
inline constexpr std::int64_t kTicksPerMinute = 600'000'000;

// The instant plus the lifetime. A result outside 0..kMaxTicks raises
// ArgumentFailure naming "value": "The added or subtracted value results in
// an un-representable Instant."
Instant AddMinutes(Instant instant, std::int32_t minutes);

// Whole seconds since 1970-01-01T00:00:00Z (RFC 7519 NumericDate); 0 at or
// before that moment. Computed through a double, so an instant a few hundred
// nanoseconds below a whole second yields that second.
std::int64_t NumericDate(Instant instant);

// "MM/dd/yyyy HH:mm:ss", fraction dropped.
Text FormatInstant(Instant instant);

}  // namespace jwtmint::token
