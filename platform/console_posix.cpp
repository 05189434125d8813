#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/console.hpp"
#include "platform/failure.hpp"
#include "platform/system_posix.hpp"

namespace jwtmint::platform {

const TextView kLineEnd = u"\n";

namespace {

constexpr std::string_view kRed = "\x1b[91m";
constexpr std::string_view kReset = "\x1b[39m";

// Writes the pieces in order with as few calls as the system allows.
void WriteBytes(int fd, std::string_view first, std::string_view second = {}) {
  while (!first.empty() || !second.empty()) {
    iovec pieces[2] = {{const_cast<char*>(first.data()), first.size()},
                       {const_cast<char*>(second.data()), second.size()}};
    const int count = first.empty() ? 1 : 2;
    const ssize_t n = ::writev(fd, first.empty() ? pieces + 1 : pieces, count);
    if (n >= 0) {
      const auto done = static_cast<std::size_t>(n);
      const std::size_t from_first = std::min(done, first.size());
      first.remove_prefix(from_first);
      second.remove_prefix(done - from_first);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno == EBADF || errno == EPIPE) return;  // absent stream, or reader gone
    throw IoFailure(posix::SystemMessage(errno));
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
