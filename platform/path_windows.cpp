#include "platform/path.hpp"

namespace jwtmint::platform {

TextView FileName(TextView path) { return WindowsFileName(path); }

Text PathFromUtf8(std::string_view utf8) { return FromUtf8Strict(utf8); }

Text PathFromText(TextView text) { return Text(text); }

Text ShownPath(TextView path) { return Text(path); }

}  // namespace jwtmint::platform
