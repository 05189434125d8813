// The clock that the token handler reads: the current instant in UTC, in
// ticks of 100 ns since 0001-01-01T00:00:00. The program's is the system
// clock; a test gives one that stands still.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/process.hpp"

namespace jwtmint::platform {

using Clock = std::function<std::int64_t()>;

// The system clock (UtcNowTicks).
inline Clock SystemClock() { return &UtcNowTicks; }

}  // namespace jwtmint::platform
