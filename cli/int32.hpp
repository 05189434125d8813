// The one conversion of a text to a signed 32-bit integer.
#pragma once

#include <cstdint>

#include "platform/text.hpp"

namespace jwtmint::cli {

enum class Int32Status { Ok, Format, Overflow };

struct Int32Result {
  Int32Status status = Int32Status::Format;
  std::int32_t value = 0;
};

// Converts when the text is, from start to end: ASCII white space (blank,
// tab, LF, VT, FF, CR), an optional sign, one or more ASCII digits, ASCII
// white space, and NUL characters; the value must fit 32 bits.
//   u" +007 " -> 7,  u"-2147483648" -> INT32_MIN,  u"1,000" -> Format,
//   u"2147483648" -> Overflow,  u"" -> Format
Int32Result ParseInt32(TextView text);

// The name of the type in messages.
inline constexpr char16_t kInt32TypeName[] = u"std::int32_t";

}  // namespace jwtmint::cli
