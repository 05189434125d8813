// The POSIX console: bytes through descriptors 1 and 2, colours as escape
// sequences to a terminal behind standard output.
#pragma once

#include <sys/ioctl.h>

#include <string_view>

#include "platform/console.hpp"
#include "platform/write_posix.hpp"

namespace jwtmint::platform::posix {

// The system calls the console makes; tests stand in for a real terminal.
class ConsoleApi : public WriteCalls {
 public:
  virtual bool IsTerminal(int fd) = 0;
  // The terminal's window size; false when the descriptor has none.
  virtual bool WindowSize(int fd, winsize& size) = 0;
  // The descriptor is open, though it may refuse writes (when it is open for
  // reading only).
  virtual bool IsOpen(int fd) = 0;
};

// The calls as the system makes them.
ConsoleApi& SystemConsoleApi();

class PosixConsole final : public Console {
 public:
  explicit PosixConsole(ConsoleApi& api) : api_(api) {}

  void Write(Stream stream, TextView text) override;
  void SetRed() override;
  void ResetColor() override;
  bool IsOutputRedirected() override;
  int WindowWidth() override;
  void WriteUtf8Line(Stream stream, std::string_view utf8) override;

 private:
  void WriteBytes(int fd, std::string_view first, std::string_view second = {});

  ConsoleApi& api_;
};

}  // namespace jwtmint::platform::posix
