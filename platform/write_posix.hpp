// Writing bytes whole to a descriptor, on the POSIX side of the platform
// layer.
#pragma once

#include <poll.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <string_view>

namespace jwtmint::platform::posix {

// The system calls a write goes through; tests put their own in.
struct WriteCalls {
  ssize_t (*writev)(int fd, const iovec* pieces, int count) = ::writev;
  int (*poll)(pollfd* fds, nfds_t count, int timeout) = ::poll;
};

// Writes the two pieces whole and in order, with as few calls as the system
// allows. A descriptor that is non-blocking and full is waited for until it
// takes more. Returns 0 when everything was written, otherwise the errno of
// the call that failed; a write that takes nothing counts as failed with
// EIO, so that it cannot loop for ever.
int WriteAll(int fd, std::string_view first, std::string_view second = {},
             const WriteCalls& calls = {});

}  // namespace jwtmint::platform::posix
