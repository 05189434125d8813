// The clock's unit: ticks of 100 ns since 0001-01-01T00:00:00 UTC.
#pragma once

#include <cstdint>

namespace jwtmint::platform {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;

// 1970-01-01T00:00:00Z, where Unix time and NumericDate begin.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

}  // namespace jwtmint::platform
