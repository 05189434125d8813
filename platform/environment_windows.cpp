#include <windows.h>

#include "platform/environment.hpp"
#include "platform/system_windows.hpp"

namespace jwtmint::platform {
namespace {

// A name the system cannot hold.
bool IsUnusableName(const Text& name) {
  return name.empty() || name.find(u'=') != Text::npos || name.find(u'\0') != Text::npos;
}

}  // namespace

std::optional<Text> GetVariable(const Text& name) {
  if (IsUnusableName(name)) return std::nullopt;
  const std::wstring key = windows::ToWide(name);
  std::wstring buffer(256, L'\0');
  for (;;) {
    ::SetLastError(ERROR_SUCCESS);
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD n = ::GetEnvironmentVariableW(key.c_str(), buffer.data(), size);
    if (n == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return Text();
    }
    if (n < size) return windows::FromWide(buffer.data(), n);
    buffer.resize(n);  // n counts the terminating NUL here
  }
}

std::optional<Text> GetPathVariable(const Text& name) { return GetVariable(name); }

void SetVariable(const Text& name, const Text& value) {
  // A name the system refuses changes nothing, like an unknown one.
  if (IsUnusableName(name)) return;
  const std::wstring key = windows::ToWide(name);
  if (value.empty()) {
    ::SetEnvironmentVariableW(key.c_str(), nullptr);
  } else {
    ::SetEnvironmentVariableW(key.c_str(), windows::ToWide(value).c_str());
  }
}

}  // namespace jwtmint::platform
