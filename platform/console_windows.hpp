// The Windows console: bytes through the standard handles, colours through
// the screen buffer behind standard output.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/console.hpp"

namespace jwtmint::platform::windows {

// The system calls the console makes; tests stand in for a real console.
class ConsoleApi {
 public:
  virtual ~ConsoleApi() = default;
  virtual HANDLE StdHandle(DWORD which) = 0;
  virtual DWORD FileType(HANDLE handle) = 0;
  virtual bool HasConsoleMode(HANDLE handle) = 0;
  virtual bool ScreenBufferInfo(HANDLE handle, CONSOLE_SCREEN_BUFFER_INFO& info) = 0;
  virtual bool SetTextAttribute(HANDLE handle, WORD attributes) = 0;
  virtual bool WriteBytes(HANDLE handle, const char* bytes, DWORD size, DWORD& written) = 0;
  // A pipe in non-blocking mode, whose writes take nothing while it is full.
  virtual bool IsNonBlockingPipe(HANDLE handle) = 0;
  // A short wait before such a write is tried again.
  virtual void Pause() = 0;
  virtual UINT OutputCodePage() = 0;
  virtual UINT AnsiCodePage() = 0;
  // The error code of the last call that failed.
  virtual DWORD LastError() = 0;
};

// The calls as the system makes them.
ConsoleApi& SystemConsoleApi();

// The text encoded for the code page: UTF-8 for 65001, otherwise the
// system's conversion, which writes its default character for what the
// page cannot show.
std::string EncodeForCodePage(UINT code_page, TextView text);

class WindowsConsole final : public Console {
 public:
  explicit WindowsConsole(ConsoleApi& api) : api_(api) {}

  void Write(Stream stream, TextView text) override;
  void SetRed() override;
  void ResetColor() override;
  bool IsOutputRedirected() override;
  int WindowWidth() override;

 private:
  UINT CodePage();
  std::optional<WORD> ReadAttributes();

  ConsoleApi& api_;
  std::optional<UINT> code_page_;
  std::optional<WORD> initial_attributes_;
};

}  // namespace jwtmint::platform::windows
