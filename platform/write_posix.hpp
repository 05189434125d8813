// Writing bytes whole to a descriptor, on the POSIX side of the platform
// layer.
#pragma once

#include <poll.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <string_view>

namespace jwtmint::platform::posix {

// The system calls a write goes through; tests put their own in. Each
// answers as the system call does: -1 with errno set when it fails.
class WriteCalls {
 public:
  virtual ~WriteCalls() = default;
  virtual ssize_t Writev(int fd, const iovec* pieces, int count) = 0;
  virtual int Poll(pollfd* fds, nfds_t count, int timeout) = 0;
};

// The calls as the system makes them.
WriteCalls& SystemWriteCalls();

// Writes the two pieces whole and in order, with as few calls as the system
// allows. A descriptor that is non-blocking and full is waited for until it
// takes more. Returns 0 when everything was written, otherwise the errno of
// the call that failed; a write that takes nothing counts as failed with
// EIO, so that it cannot loop for ever.
int WriteAll(int fd, std::string_view first, std::string_view second = {},
             WriteCalls& calls = SystemWriteCalls());

}  // namespace jwtmint::platform::posix
