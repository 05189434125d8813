// The POSIX console's decisions, against a stand-in for the system calls:
// partial and refused writes, colour and width need streams and terminals
// that the tests cannot have.
#ifndef _WIN32

#include "platform/console_posix.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/failure.hpp"
#include "platform/system_posix.hpp"

namespace jwtmint::platform::posix {
namespace {

// One call of writev: takes up to `take` bytes, or fails with `error`.
struct Step {
  std::size_t take;
  int error = 0;
};

struct FakeStream {
  bool open = true;
  bool terminal = false;
  std::optional<winsize> window;  // a terminal's size
  std::deque<Step> script;        // the next writes; after them each takes all
  std::string bytes;
  int writes = 0;
};

class FakeConsoleApi final : public ConsoleApi {
 public:
  FakeStream out, err;
  std::deque<int> poll_errors;  // the next waits fail with these
  int polls = 0;

  ssize_t Writev(int fd, const iovec* pieces, int count) override {
    FakeStream* stream = Find(fd);
    if (stream == nullptr) return Fail(EBADF);
    ++stream->writes;
    std::size_t left = SIZE_MAX;
    if (!stream->script.empty()) {
      const Step step = stream->script.front();
      stream->script.pop_front();
      if (step.error != 0) return Fail(step.error);
      left = step.take;
    }
    std::size_t taken = 0;
    for (int i = 0; i < count && left > 0; ++i) {
      const std::size_t n = std::min(left, pieces[i].iov_len);
      stream->bytes.append(static_cast<const char*>(pieces[i].iov_base), n);
      left -= n;
      taken += n;
    }
    return static_cast<ssize_t>(taken);
  }
  int Poll(pollfd* fds, nfds_t, int) override {
    ++polls;
    if (!poll_errors.empty()) {
      const int error = poll_errors.front();
      poll_errors.pop_front();
      return Fail(error);
    }
    fds[0].revents = POLLOUT;
    return 1;
  }
  bool IsTerminal(int fd) override { return Find(fd) != nullptr && Find(fd)->terminal; }
  bool WindowSize(int fd, winsize& size) override {
    FakeStream* stream = Find(fd);
    if (stream == nullptr || !stream->window) {
      errno = ENOTTY;
      return false;
    }
    size = *stream->window;
    return true;
  }
  bool IsOpen(int fd) override { return Find(fd) != nullptr && Find(fd)->open; }

 private:
  FakeStream* Find(int fd) {
    if (fd == 1) return &out;
    if (fd == 2) return &err;
    return nullptr;
  }
  static int Fail(int error) {
    errno = error;
    return -1;
  }
};

winsize Columns(unsigned short columns) {
  winsize size{};
  size.ws_row = 24;
  size.ws_col = columns;
  return size;
}

TEST(PosixConsoleWrite, LinesArriveWholeThroughPartialInterruptedAndFullWrites) {
  FakeConsoleApi api;
  api.out.script = {{3}, {0, EINTR}, {4}, {0, EAGAIN}, {0, EAGAIN}, {2}};
  api.poll_errors = {EINTR};
  PosixConsole console(api);
  console.WriteLine(Stream::Out, u"eyJhbGciOi.x.y");
  EXPECT_EQ(api.out.bytes, "eyJhbGciOi.x.y\n");
  EXPECT_EQ(api.out.writes, 7);
  EXPECT_EQ(api.polls, 3) << "two waits, one of them interrupted once";
  EXPECT_EQ(api.err.bytes, "");

  // The text and the line end in one write, whichever way the line comes.
  console.WriteUtf8Line(Stream::Err, "eyJ.x.y");
  console.WriteLine(Stream::Err, u"caf\u00e9 \U0001F600 " + Text{0xD800});
  EXPECT_EQ(api.err.bytes, "eyJ.x.y\ncaf\xc3\xa9 \xf0\x9f\x98\x80 \xef\xbf\xbd\n");
  EXPECT_EQ(api.err.writes, 2);
  EXPECT_EQ(kLineEnd, u"\n");
}

TEST(PosixConsoleWrite, ClosedStreamsAndGoneReadersAreDroppedOtherFailuresRaised) {
  struct Case {
    const char* name;
    std::deque<Step> script;
    bool open;
    std::deque<int> poll_errors;
    int raised;  // 0 when nothing is raised
    std::string bytes;
  };
  const Case cases[] = {
      {"a closed stream", {{0, EBADF}}, false, {}, 0, ""},
      {"a stream open for reading only", {{0, EBADF}}, true, {}, EBADF, ""},
      {"a reader that has gone", {{0, EPIPE}}, true, {}, 0, ""},
      {"a reader gone after a part", {{5}, {0, EPIPE}}, true, {}, 0, "eyJhb"},
      {"a write that takes nothing", {{0}}, true, {}, EIO, ""},
      {"nothing taken after a part", {{5}, {0}}, true, {}, EIO, "eyJhb"},
      {"a full disk", {{0, ENOSPC}}, true, {}, ENOSPC, ""},
      {"past the file-size limit", {{2}, {0, EFBIG}}, true, {}, EFBIG, "ey"},
      {"an input or output error", {{0, EIO}}, true, {}, EIO, ""},
      {"a wait that fails", {{0, EAGAIN}}, true, {ENOMEM}, ENOMEM, ""},
  };
  for (const auto& c : cases) {
    for (const Stream stream : {Stream::Out, Stream::Err}) {
      FakeConsoleApi api;
      FakeStream& target = stream == Stream::Out ? api.out : api.err;
      target.script = c.script;
      target.open = c.open;
      api.poll_errors = c.poll_errors;
      PosixConsole console(api);
      if (c.raised != 0) {
        try {
          console.WriteLine(stream, u"eyJhbGciOi.x.y");
          ADD_FAILURE() << c.name << ": not raised";
        } catch (const IoFailure& failure) {
          EXPECT_EQ(failure.Message(), SystemMessage(c.raised)) << c.name;
        }
      } else {
        EXPECT_NO_THROW(console.WriteLine(stream, u"eyJhbGciOi.x.y")) << c.name;
      }
      EXPECT_EQ(target.bytes, c.bytes) << c.name;
      EXPECT_EQ(target.writes, static_cast<int>(c.script.size())) << c.name;
    }
  }
}

TEST(PosixConsoleColour, RedOnlyOnATerminalBehindStandardOutput) {
  struct Case {
    bool out_terminal;
    bool err_terminal;
    std::string out;
  };
  const Case cases[] = {
      {true, true, "\x1b[91m\x1b[39m"},
      {true, false, "\x1b[91m\x1b[39m"},
      {false, true, ""},
      {false, false, ""},
  };
  for (const auto& c : cases) {
    FakeConsoleApi api;
    api.out.terminal = c.out_terminal;
    api.err.terminal = c.err_terminal;
    PosixConsole console(api);
    // As the failure report colours a line on standard error.
    console.SetRed();
    console.WriteLine(Stream::Err, u"Error: x");
    console.ResetColor();
    EXPECT_EQ(api.out.bytes, c.out) << c.out_terminal << c.err_terminal;
    EXPECT_EQ(api.err.bytes, "Error: x\n") << c.out_terminal << c.err_terminal;
    EXPECT_EQ(console.IsOutputRedirected(), !c.out_terminal);
  }

  // The colour's writes follow the rules of every write.
  FakeConsoleApi gone;
  gone.out.terminal = true;
  gone.out.script = {{0, EPIPE}};
  EXPECT_NO_THROW(PosixConsole(gone).SetRed());
  FakeConsoleApi full;
  full.out.terminal = true;
  full.out.script = {{0, ENOSPC}};
  EXPECT_THROW(PosixConsole(full).ResetColor(), IoFailure);
}

TEST(PosixConsoleWindow, WidthOfTheTerminalBehindStandardOutput) {
  struct Case {
    const char* name;
    std::optional<winsize> out;
    std::optional<winsize> err;
    int width;
  };
  const Case cases[] = {
      {"no terminal", std::nullopt, std::nullopt, 0},
      {"a terminal", Columns(120), std::nullopt, 120},
      {"a narrow one", Columns(1), std::nullopt, 1},
      {"one that tells no width", Columns(0), std::nullopt, 0},
      {"the widest it can tell", Columns(65535), std::nullopt, 65535},
      {"only standard error's", std::nullopt, Columns(100), 0},
  };
  for (const auto& c : cases) {
    FakeConsoleApi api;
    api.out.window = c.out;
    api.err.window = c.err;
    EXPECT_EQ(PosixConsole(api).WindowWidth(), c.width) << c.name;
  }
}

}  // namespace
}  // namespace jwtmint::platform::posix

#endif  // !_WIN32
