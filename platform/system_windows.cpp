#include "platform/system_windows.hpp"

namespace jwtmint::platform::windows {

std::wstring ToWide(TextView text) { return std::wstring(text.begin(), text.end()); }

bool ToNative(TextView path, std::wstring& native) {
  native = ToWide(path);
  return !native.empty() && native.find(L'\0') == std::wstring::npos;
}

Text FromWide(const wchar_t* chars, std::size_t count) {
  Text text;
  text.reserve(count);
  for (std::size_t i = 0; i < count; ++i) text.push_back(static_cast<char16_t>(chars[i]));
  return text;
}

Text FromWide(const std::wstring& chars) { return FromWide(chars.data(), chars.size()); }

Text SystemMessage(DWORD error) {
  wchar_t* buffer = nullptr;
  // The system allocates the buffer and stores its address through the cast pointer, hence the
  // LocalFree below; inserts such as %1 stay as written, since no arguments are passed.
  const DWORD flags =
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  const DWORD length =
      ::FormatMessageW(flags, nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                       reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  Text message;
  if (length > 0 && buffer != nullptr) message = FromWide(buffer, length);
  if (buffer != nullptr) ::LocalFree(buffer);
  while (!message.empty() && IsWhiteSpace(message.back())) message.pop_back();
  // The widening keeps high codes positive: 0x80070005 gives "Error 2147942405."
  if (message.empty()) message = u"Error " + ToText(static_cast<long long>(error)) + u".";
  return message;
}

bool IsUsable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

}  // namespace jwtmint::platform::windows
