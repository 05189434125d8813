#include "platform/console_posix.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/failure.hpp"
#include "platform/system_posix.hpp"

namespace jwtmint::platform {

const TextView kLineEnd = u"\n";

namespace posix {
namespace {

constexpr std::string_view kRed = "\x1b[91m";
constexpr std::string_view kReset = "\x1b[39m";

int FileNumber(Stream stream) { return stream == Stream::Out ? STDOUT_FILENO : STDERR_FILENO; }

class RealConsoleApi final : public ConsoleApi {
 public:
  ssize_t Writev(int fd, const iovec* pieces, int count) override {
    return SystemWriteCalls().Writev(fd, pieces, count);
  }
  int Poll(pollfd* fds, nfds_t count, int timeout) override {
    return SystemWriteCalls().Poll(fds, count, timeout);
  }
  bool IsTerminal(int fd) override { return ::isatty(fd) != 0; }
  bool WindowSize(int fd, winsize& size) override { return ::ioctl(fd, TIOCGWINSZ, &size) == 0; }
  bool IsOpen(int fd) override { return ::fcntl(fd, F_GETFD) >= 0; }
};

}  // namespace

ConsoleApi& SystemConsoleApi() {
  static RealConsoleApi api;
  return api;
}

// Writes the pieces in order. A stream that is not open takes nothing, and
// one whose reader has gone nothing more; an open one that refuses the
// write (such as one open for reading only) fails like any other.
void PosixConsole::WriteBytes(int fd, std::string_view first, std::string_view second) {
  const int error = WriteAll(fd, first, second, api_);
  if (error == 0 || error == EPIPE) return;
  if (error == EBADF && !api_.IsOpen(fd)) return;
  throw IoFailure(SystemMessage(error));
}

void PosixConsole::Write(Stream stream, TextView text) {
  WriteBytes(FileNumber(stream), ToUtf8(text));
}

void PosixConsole::WriteUtf8Line(Stream stream, std::string_view utf8) {
  WriteBytes(FileNumber(stream), utf8, "\n");
}

void PosixConsole::SetRed() {
  if (api_.IsTerminal(STDOUT_FILENO)) WriteBytes(STDOUT_FILENO, kRed);
}

void PosixConsole::ResetColor() {
  if (api_.IsTerminal(STDOUT_FILENO)) WriteBytes(STDOUT_FILENO, kReset);
}

bool PosixConsole::IsOutputRedirected() { return !api_.IsTerminal(STDOUT_FILENO); }

int PosixConsole::WindowWidth() {
  winsize size{};
  if (!api_.WindowSize(STDOUT_FILENO, size)) return 0;
  return size.ws_col;
}

}  // namespace posix

Console& SystemConsole() {
  static posix::PosixConsole console(posix::SystemConsoleApi());
  return console;
}

}  // namespace jwtmint::platform
