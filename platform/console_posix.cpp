#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/console.hpp"
#include "platform/failure.hpp"

namespace jwtmint::platform {
namespace {

constexpr std::string_view kRed = "\x1b[91m";
constexpr std::string_view kReset = "\x1b[39m";

void WriteBytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (errno == EINTR) continue;
    if (errno == EBADF || errno == EPIPE) return;  // absent stream, or reader gone
    throw IoFailure(FromUtf8(std::strerror(errno)));
  }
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
