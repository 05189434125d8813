#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/console.hpp"
#include "platform/failure.hpp"
#include "platform/system_posix.hpp"
#include "platform/write_posix.hpp"

namespace jwtmint::platform {

const TextView kLineEnd = u"\n";

namespace {

constexpr std::string_view kRed = "\x1b[91m";
constexpr std::string_view kReset = "\x1b[39m";

// Writes the pieces in order. A stream that is not open takes nothing, and
// one whose reader has gone nothing more; an open one that refuses the
// write (such as one open for reading only) fails like any other.
void WriteBytes(int fd, std::string_view first, std::string_view second = {}) {
  const int error = posix::WriteAll(fd, first, second);
  if (error == 0 || error == EPIPE) return;
  if (error == EBADF && ::fcntl(fd, F_GETFD) < 0) return;
  throw IoFailure(posix::SystemMessage(error));
}

class PosixConsole final : public Console {
 public:
  void Write(Stream stream, TextView text) override {
    WriteBytes(stream == Stream::Out ? STDOUT_FILENO : STDERR_FILENO, ToUtf8(text));
  }
  void SetRed() override {
    if (::isatty(STDOUT_FILENO)) WriteBytes(STDOUT_FILENO, kRed);
  }
  void ResetColor() override {
    if (::isatty(STDOUT_FILENO)) WriteBytes(STDOUT_FILENO, kReset);
  }
  void WriteUtf8Line(Stream stream, std::string_view utf8) override {
    WriteBytes(stream == Stream::Out ? STDOUT_FILENO : STDERR_FILENO, utf8, "\n");
  }
  bool IsOutputRedirected() override { return !::isatty(STDOUT_FILENO); }
  int WindowWidth() override {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
  }
};

}  // namespace

Console& SystemConsole() {
  static PosixConsole console;
  return console;
}

}  // namespace jwtmint::platform
