#include "cli/int32.hpp"

#include "cli/messages.hpp"

namespace jwtmint::cli {
namespace {

bool IsAsciiSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

Int32Result ParseInt32(TextView text) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && IsAsciiSpace(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  const std::size_t digits_begin = i;
  // The magnitude saturates just above the largest one allowed, so the form
  // is still checked to the end when the number is far too large.
  constexpr std::int64_t kLimit = 2147483648LL;
  std::int64_t magnitude = 0;
  for (; i < n && IsAsciiDigit(text[i]); ++i) {
    // Growth stops once the limit is passed, so the magnitude is at most 21474836489 and cannot
    // overflow 64 bits.
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (text[i] - u'0');
  }
  if (i == digits_begin) return {Int32Status::Format, 0};
  while (i < n && IsAsciiSpace(text[i])) ++i;
  while (i < n && text[i] == u'\0') ++i;
  // NULs are accepted only after any trailing spaces; a space following a NUL makes the form
  // wrong.
  if (i != n) return {Int32Status::Format, 0};
  const std::int64_t value = negative ? -magnitude : magnitude;
  // The range is uneven: -2147483648 converts, 2147483648 overflows.
  if (value < -kLimit || value > kLimit - 1) return {Int32Status::Overflow, 0};
  return {Int32Status::Ok, static_cast<std::int32_t>(value)};
}

std::int32_t ConvertInt32OrThrow(TextView text) {
  const Int32Result result = ParseInt32(text);
  switch (result.status) {
    case Int32Status::Ok:
      return result.value;
    case Int32Status::Overflow:
      throw messages::Int32OutOfRange();
    case Int32Status::Format:
      break;
  }
  throw messages::NotInCorrectFormat(text);
}

}  // namespace jwtmint::cli
