#include "platform/console.hpp"

namespace jwtmint::platform {

void Console::WriteLine(Stream stream, TextView text) {
  Text line;
  line.reserve(text.size() + 2);
  line.append(text);
  line.append(u"\r\n");
  Write(stream, line);
}

}  // namespace jwtmint::platform
