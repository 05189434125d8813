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
// tab, LF, VT, FF, CR), an optional "+" or "-", one or more ASCII digits,
// ASCII white space, and NUL characters. A text of that form whose number
// does not fit 32 bits is Overflow; any other text is Format. Linear in the
// length of the text.
//   u" +007 " -> 7,  u"-2147483648" -> INT32_MIN,  u"12\t\0\0" -> 12,
//   u"1,000" -> Format,  u"- 1" -> Format,  u"" -> Format,
//   u"2147483648" -> Overflow,  u"99999999999x" -> Format
Int32Result ParseInt32(TextView text);

// ParseInt32, raising FormatFailure "The input string '...' was not in a
// correct format." or OverflowFailure "Value was either too large or too
// small for std::int32_t." when the text does not convert.
std::int32_t ConvertInt32OrThrow(TextView text);

}  // namespace jwtmint::cli
