#include "platform/paths.hpp"

namespace jwtmint::platform {

Text PathFromUtf8(std::string_view utf8) { return FromUtf8Escaping(utf8); }

Text PathFromText(TextView text) { return FromUtf8Escaping(ToUtf8(text)); }

Text ShownPath(TextView path) { return FromUtf8(ToUtf8Unescaping(path)); }

}  // namespace jwtmint::platform
