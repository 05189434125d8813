#include <cstdlib>

#include "platform/environment.hpp"
#include "platform/system_posix.hpp"

namespace jwtmint::platform {

std::optional<Text> GetVariable(const Text& name) {
  const char* value = std::getenv(ToUtf8(name).c_str());
  if (value == nullptr) return std::nullopt;
  return FromUtf8(value);
}

std::optional<Text> GetPathVariable(const Text& name) {
  const char* value = std::getenv(ToUtf8(name).c_str());
  if (value == nullptr) return std::nullopt;
  return FromUtf8Escaping(value);
}

void SetVariable(const Text& name, const Text& value) {
  const std::string key = posix::PathBytes(name);
  // A name holding "=" cannot be set; like an unknown name it changes nothing.
  if (key.find('=') != std::string::npos || key.find('\0') != std::string::npos) return;
  if (value.empty()) {
    ::unsetenv(key.c_str());
  } else {
    ::setenv(key.c_str(), posix::PathBytes(value).c_str(), 1);
  }
}

}  // namespace jwtmint::platform
