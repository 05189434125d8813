// Helpers shared by the Windows side of the platform layer.
#pragma once

#include <windows.h>

#include <string>

#include "platform/text.hpp"

namespace jwtmint::platform::windows {

// The text as a wide string, for the system's W functions.
std::wstring ToWide(TextView text);

// Sets `native` to the path text as a wide string; false when it cannot
// name a file (empty, or holding a NUL).
bool ToNative(TextView path, std::wstring& native);

// A wide string from the system as text.
Text FromWide(const wchar_t* chars, std::size_t count);
Text FromWide(const std::wstring& chars);

// The system's message for an error code, without the line end it ends with;
// "Error <code>." when the system has none.
Text SystemMessage(DWORD error);

// The handle is neither absent nor invalid.
bool IsUsable(HANDLE handle);

// Closes a handle when it goes.
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  ~UniqueHandle() { Reset(); }

  HANDLE Get() const { return handle_; }
  explicit operator bool() const { return IsUsable(handle_); }
  HANDLE Release() {
    HANDLE handle = handle_;
    handle_ = nullptr;
    return handle;
  }
  void Reset(HANDLE handle = nullptr) {
    if (IsUsable(handle_)) ::CloseHandle(handle_);
    handle_ = handle;
  }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace jwtmint::platform::windows
