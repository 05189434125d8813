// Whole writes against a stand-in for the system calls: a descriptor whose
// write takes nothing cannot be had on a real system.
#ifndef _WIN32

#include "platform/write_posix.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace jwtmint::platform::posix {
namespace {

// One call of writev: takes up to `take` bytes, or fails with `error`.
struct Step {
  std::size_t take;
  int error = 0;
};

class FakeCalls final : public WriteCalls {
 public:
  std::vector<Step> script;
  std::size_t calls = 0;
  int polls = 0;
  std::string written;

  ssize_t Writev(int, const iovec* pieces, int count) override {
    if (calls++ >= script.size()) {  // a call the script does not expect
      errno = ENOTRECOVERABLE;
      return -1;
    }
    const Step step = script[calls - 1];
    if (step.error != 0) {
      errno = step.error;
      return -1;
    }
    std::size_t left = step.take;
    for (int i = 0; i < count && left > 0; ++i) {
      const std::size_t n = std::min(left, pieces[i].iov_len);
      written.append(static_cast<const char*>(pieces[i].iov_base), n);
      left -= n;
    }
    return static_cast<ssize_t>(step.take - left);
  }

  int Poll(pollfd* fds, nfds_t, int) override {
    ++polls;
    fds[0].revents = POLLOUT;
    return 1;
  }
};

TEST(WriteAll, EndsOnlyWhenAllIsWrittenOrAWriteFails) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int result;
    std::string written;
    int polls;
  };
  const Case cases[] = {
      {"one write", {{100}}, 0, "eyJhbGciOi.x.y\n", 0},
      {"pieces across both parts, interrupted, full for now",
       {{3}, {0, EINTR}, {9}, {0, EAGAIN}, {0, EAGAIN}, {1}, {100}},
       0,
       "eyJhbGciOi.x.y\n",
       2},
      {"a write that takes nothing", {{0}}, EIO, "", 0},
      {"nothing taken after a part", {{5}, {0}}, EIO, "eyJhb", 0},
      {"another failure", {{0, ENOSPC}}, ENOSPC, "", 0},
  };
  for (const auto& c : cases) {
    FakeCalls fake;
    fake.script = c.steps;
    EXPECT_EQ(WriteAll(1, "eyJhbGciOi.x.y", "\n", fake), c.result) << c.name;
    EXPECT_EQ(fake.written, c.written) << c.name;
    EXPECT_EQ(fake.polls, c.polls) << c.name;
    EXPECT_EQ(fake.calls, c.steps.size()) << c.name;
  }
}

}  // namespace
}  // namespace jwtmint::platform::posix

#endif  // !_WIN32
