#include "platform/path.hpp"

namespace jwtmint::platform {

TextView FileName(TextView path) {
  const std::size_t separator = path.find_last_of(u'/');
  return separator == TextView::npos ? path : path.substr(separator + 1);
}

Text PathFromUtf8(std::string_view utf8) { return FromUtf8Escaping(utf8); }

Text PathFromText(TextView text) { return FromUtf8Escaping(ToUtf8(text)); }

Text ShownPath(TextView path) { return FromUtf8(ToUtf8Unescaping(path)); }

}  // namespace jwtmint::platform
