// The lifetime conversion against a plain reading of its rule. The input is
// UTF-8 after a first byte 0, otherwise UTF-16 code units (two bytes each).
#include "cli/int32.hpp"

#include "support.hpp"

namespace {

using jwtmint::cli::Int32Result;
using jwtmint::cli::Int32Status;

// The range from tab to carriage return covers the five control characters 9 to 13.
bool Blank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool Digit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Accepts blanks, an optional sign, digits, blanks, then NULs, in that order; a blank after a NUL
// is a format error.
Int32Result Reference(fuzz::TextView text) {
  std::size_t i = 0;
  while (i < text.size() && Blank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  const std::size_t digits = i;
  long long magnitude = 0;
  bool overflow = false;
  for (; i < text.size() && Digit(text[i]); ++i) {
    magnitude = magnitude * 10 + (text[i] - u'0');
    // Holding the magnitude at 2147483648 keeps a long run of digits from overflowing long long,
    // while the flag remembers that the number was too large.
    if (magnitude > 2147483648LL) {
      overflow = true;
      magnitude = 2147483648LL;
    }
  }
  if (i == digits) return {Int32Status::Format, 0};
  while (i < text.size() && Blank(text[i])) ++i;
  while (i < text.size() && text[i] == u'\0') ++i;
  // Tested before the range, so "99999999999x" is a format error and not an overflow.
  if (i != text.size()) return {Int32Status::Format, 0};
  const long long value = negative ? -magnitude : magnitude;
  // A magnitude of 2147483648 without the flag fits only after a minus sign.
  if (overflow || value > 2147483647LL || value < -2147483648LL) {
    return {Int32Status::Overflow, 0};
  }
  return {Int32Status::Ok, static_cast<std::int32_t>(value)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::Text text;
  if (data[0] == 0) {
    text = jwtmint::FromUtf8(fuzz::Bytes(data + 1, size - 1));
  } else {
    // Units are read low byte first; an odd byte at the end is dropped.
    for (std::size_t i = 1; i + 1 < size; i += 2) {
      text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    }
  }
  const Int32Result expected = Reference(text);
  const Int32Result actual = jwtmint::cli::ParseInt32(text);
  FUZZ_CHECK(actual.status == expected.status);
  if (expected.status == Int32Status::Ok) FUZZ_CHECK(actual.value == expected.value);
  return 0;
}
