/*
 * Builds each whole line in a local buffer first, so both helpers need just one call of Write.
 */
#include "platform/console.hpp"

namespace jwtmint::platform {

void Console::WriteLine(Stream stream, TextView text) {
  Text line;
  line.reserve(text.size() + kLineEnd.size());
  line.append(text);
  line.append(kLineEnd);
  Write(stream, line);
}

void Console::WriteUtf8Line(Stream stream, std::string_view utf8) {
  WriteLine(stream, FromUtf8(utf8));
}

}  // namespace jwtmint::platform
