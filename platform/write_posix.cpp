#include "platform/write_posix.hpp"

#include <algorithm>
#include <cerrno>

namespace jwtmint::platform::posix {
namespace {

class SystemCalls final : public WriteCalls {
 public:
  ssize_t Writev(int fd, const iovec* pieces, int count) override {
    return ::writev(fd, pieces, count);
  }
  int Poll(pollfd* fds, nfds_t count, int timeout) override { return ::poll(fds, count, timeout); }
};

}  // namespace

WriteCalls& SystemWriteCalls() {
  static SystemCalls calls;
  return calls;
}

int WriteAll(int fd, std::string_view first, std::string_view second, WriteCalls& calls) {
  while (!first.empty() || !second.empty()) {
    iovec pieces[2] = {{const_cast<char*>(first.data()), first.size()},
                       {const_cast<char*>(second.data()), second.size()}};
    const int count = first.empty() ? 1 : 2;
    const ssize_t n = calls.Writev(fd, first.empty() ? pieces + 1 : pieces, count);
    if (n > 0) {
      const auto done = static_cast<std::size_t>(n);
      const std::size_t from_first = std::min(done, first.size());
      first.remove_prefix(from_first);
      second.remove_prefix(done - from_first);
      continue;
    }
    if (n == 0) return EIO;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    // Full for now: wait until the reader has taken some. A reader that has
    // gone wakes the wait, and the next write tells.
    pollfd ready = {fd, POLLOUT, 0};
    while (calls.Poll(&ready, 1, -1) < 0) {
      if (errno != EINTR) return errno;
    }
  }
  return 0;
}

}  // namespace jwtmint::platform::posix
