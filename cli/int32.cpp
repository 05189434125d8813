#include "cli/int32.hpp"

namespace jwtmint::cli {

Int32Result ParseInt32(TextView text) {
  long long value = 0;
  bool negative = false;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  if (i == text.size()) return {};
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return {};
    value = value * 10 + (text[i] - u'0');
    if (value > 2147483648LL) return {Int32Status::Overflow, 0};
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return {Int32Status::Overflow, 0};
  return {Int32Status::Ok, static_cast<std::int32_t>(value)};
}

}  // namespace jwtmint::cli
