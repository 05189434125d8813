// Scanning long texts 16 bytes at a time. Subjects, keys and response files
// can run to megabytes, and the common case is a long stretch of plain ASCII
// that needs no work; a test is written once and applies to one unit or to
// a block of units (GCC and Clang vector extensions).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace jwtmint::scan {

using ByteBlock = std::uint8_t __attribute__((vector_size(16)));
using UnitBlock = std::uint16_t __attribute__((vector_size(16)));

template <typename Unit>
using Lane = std::conditional_t<sizeof(Unit) == 1, std::uint8_t, std::uint16_t>;

template <typename Unit>
using Block = std::conditional_t<sizeof(Unit) == 1, ByteBlock, UnitBlock>;

template <typename Unit>
inline constexpr std::size_t kBlockUnits = 16 / sizeof(Unit);

// The length of the longest prefix of the units at `p` whose units all pass
// `test`. The test takes a unit or a block and answers with comparisons
// joined by "&", so that one expression serves both, e.g.
//   [](auto c) { return (c >= 0x20) & (c != 0x22); }
template <typename Unit, typename Test>
std::size_t PassingPrefix(const Unit* p, std::size_t n, Test test) {
  static_assert(sizeof(Unit) <= 2 && std::is_integral_v<Unit>);
  constexpr std::size_t kUnits = kBlockUnits<Unit>;
  std::size_t i = 0;
  for (; i + kUnits <= n; i += kUnits) {
    Block<Unit> block;
    std::memcpy(&block, p + i, sizeof block);
    const auto passed = test(block);
    std::uint64_t halves[2];
    static_assert(sizeof passed == sizeof halves);
    std::memcpy(halves, &passed, sizeof halves);
    if ((halves[0] & halves[1]) != ~std::uint64_t{0}) break;
  }
  while (i < n && test(static_cast<Lane<Unit>>(p[i]))) ++i;
  return i;
}

}  // namespace jwtmint::scan
