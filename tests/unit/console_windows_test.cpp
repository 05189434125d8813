// The Windows console's decisions, against a stand-in for the system calls:
// colours and width need a real console, which the tests do not have.
#ifdef _WIN32

#include "platform/console_windows.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/failure.hpp"
#include "platform/system_windows.hpp"

namespace jwtmint::platform::windows {
namespace {

// The state a test gives one standard handle. Left at its defaults it is a pipe that is no console
// and takes every write whole, so a test sets just the fields its case turns on.
struct FakeHandle {
  DWORD file_type = FILE_TYPE_PIPE;
  bool console_mode = false;
  std::optional<WORD> attributes;  // a console screen buffer with these colours
  SMALL_RECT window{0, 0, 79, 24};
  DWORD query_error = ERROR_INVALID_HANDLE;  // when it is no screen buffer
  DWORD write_error = 0;                     // every write fails with it
  DWORD largest_write = 0;                   // writes take at most this much
  bool nonblocking_pipe = false;
  int empty_writes = 0;  // the next writes succeed but take nothing
  std::string bytes;
};

// Answers the console's system calls from three FakeHandle records and notes the colour calls and
// pauses. A test can go on changing the fields between calls, and the next call sees the change.
class FakeConsoleApi final : public ConsoleApi {
 public:
  FakeHandle out, err, in;
  bool out_absent = false;
  UINT output_code_page = 0;
  UINT ansi_code_page = 1252;
  std::vector<std::pair<HANDLE, WORD>> attribute_calls;
  int pauses = 0;

  // Handles are small numbers that are compared and not dereferenced: 1 is output, 2 is error and
  // 3 is input.
  static HANDLE Of(int n) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(n)); }

  HANDLE StdHandle(DWORD which) override {
    if (which == STD_OUTPUT_HANDLE) return out_absent ? nullptr : Of(1);
    return which == STD_ERROR_HANDLE ? Of(2) : Of(3);
  }
  DWORD FileType(HANDLE handle) override {
    return Find(handle) ? Find(handle)->file_type : FILE_TYPE_UNKNOWN;
  }
  bool HasConsoleMode(HANDLE handle) override { return Find(handle) && Find(handle)->console_mode; }
  // Fills in the colours and the window and leaves the other fields of info as the caller set
  // them. A failure leaves its code for LastError, which separates "no console" from a real error.
  bool ScreenBufferInfo(HANDLE handle, CONSOLE_SCREEN_BUFFER_INFO& info) override {
    FakeHandle* h = Find(handle);
    if (h == nullptr) return Fail(ERROR_INVALID_HANDLE);
    if (!h->attributes) return Fail(h->query_error);
    info.wAttributes = *h->attributes;
    info.srWindow = h->window;
    return true;
  }
  bool SetTextAttribute(HANDLE handle, WORD attributes) override {
    // Recorded before the checks, so a call the fake then refuses still counts. The test that
    // takes colours from standard error relies on this: handle 1 has no attributes there.
    attribute_calls.emplace_back(handle, attributes);
    FakeHandle* h = Find(handle);
    if (h == nullptr || !h->attributes) return Fail(ERROR_INVALID_HANDLE);
    h->attributes = attributes;
    return true;
  }
  bool WriteBytes(HANDLE handle, const char* bytes, DWORD size, DWORD& written) override {
    FakeHandle* h = Find(handle);
    if (h == nullptr) return Fail(ERROR_INVALID_HANDLE);
    // The order matters: a set write error wins, then each empty write uses up one count and
    // reports success with 0 bytes, and the size limit applies last.
    if (h->write_error != 0) return Fail(h->write_error);
    if (h->empty_writes > 0) {
      --h->empty_writes;
      written = 0;
      return true;
    }
    written = h->largest_write != 0 && size > h->largest_write ? h->largest_write : size;
    h->bytes.append(bytes, written);
    return true;
  }
  bool IsNonBlockingPipe(HANDLE handle) override {
    return Find(handle) != nullptr && Find(handle)->nonblocking_pipe;
  }
  void Pause() override { ++pauses; }
  UINT OutputCodePage() override { return output_code_page; }
  UINT AnsiCodePage() override { return ansi_code_page; }
  DWORD LastError() override { return last_error_; }

 private:
  // A null handle matches no record, and handle 1 stops matching once out_absent is set, so writes
  // and colour calls on it fail.
  FakeHandle* Find(HANDLE handle) {
    if (handle == Of(1) && !out_absent) return &out;
    if (handle == Of(2)) return &err;
    if (handle == Of(3)) return &in;
    return nullptr;
  }
  // Returns false so that a caller can set the error and fail in one statement. A later success
  // does not clear the code.
  bool Fail(DWORD error) {
    last_error_ = error;
    return false;
  }
  DWORD last_error_ = 0;
};

// Red is the foreground red and intensity bits, 0xC, put in the low four bits, and everything
// above them is kept. 0x001F keeps 0x0010 and gains 0x000C, which gives 0x001C.
TEST(WindowsConsoleColour, RedReplacesOnlyTheForeground) {
  struct Case {
    WORD current;
    WORD red;
  };
  const Case cases[] = {
      {0x0007, 0x000C},  // grey on black
      {0x001F, 0x001C},  // white on blue
      {0x00F0, 0x00FC},  // black on white
      {0x80A9, 0x80AC},  // with a grid flag above the colours
  };
  for (const auto& c : cases) {
    FakeConsoleApi api;
    api.out.attributes = c.current;
    WindowsConsole console(api);
    console.SetRed();
    ASSERT_EQ(api.attribute_calls.size(), 1u);
    EXPECT_EQ(api.attribute_calls[0].first, FakeConsoleApi::Of(1));
    EXPECT_EQ(api.attribute_calls[0].second, c.red) << std::hex << c.current;
  }
}

// SetRed works from the colours it finds at that moment, while ResetColor goes back to those seen
// first. After the change to 0x0022 red becomes 0x002C, but the reset still sets 0x0017.
TEST(WindowsConsoleColour, ResetRestoresTheColoursOfTheFirstQuery) {
  FakeConsoleApi api;
  api.out.attributes = 0x0017;
  WindowsConsole console(api);
  console.SetRed();
  console.ResetColor();
  api.out.attributes = 0x0022;  // changed by someone else meanwhile
  console.SetRed();
  console.ResetColor();
  const std::vector<std::pair<HANDLE, WORD>> expected = {{FakeConsoleApi::Of(1), 0x001C},
                                                         {FakeConsoleApi::Of(1), 0x0017},
                                                         {FakeConsoleApi::Of(1), 0x002C},
                                                         {FakeConsoleApi::Of(1), 0x0017}};
  EXPECT_EQ(api.attribute_calls, expected);
}

// The query moves on to another standard handle when output is no screen buffer, yet the change is
// sent to output. The fake refuses it there, so EXPECT_NO_THROW also shows that a refused change
// is not raised.
TEST(WindowsConsoleColour, ColoursComeFromStandardErrorOrInputButGoToStandardOutput) {
  FakeConsoleApi api;
  api.err.attributes = 0x0047;  // only standard error is a console
  WindowsConsole console(api);
  EXPECT_NO_THROW(console.SetRed());
  EXPECT_NO_THROW(console.ResetColor());
  const std::vector<std::pair<HANDLE, WORD>> expected = {{FakeConsoleApi::Of(1), 0x004C},
                                                         {FakeConsoleApi::Of(1), 0x0047}};
  EXPECT_EQ(api.attribute_calls, expected);
  EXPECT_EQ(*api.err.attributes, 0x0047) << "standard error's colours stay";

  FakeConsoleApi input_only;
  input_only.in.attributes = 0x0007;
  WindowsConsole second(input_only);
  second.SetRed();
  ASSERT_EQ(input_only.attribute_calls.size(), 1u);
  EXPECT_EQ(input_only.attribute_calls[0].second, 0x000C);
}

// With no screen buffer behind the handles the queries fail with ERROR_INVALID_HANDLE, which
// counts as having no console. In the second half standard error has colours, but there is no
// output handle to set them on.
TEST(WindowsConsoleColour, NothingHappensWithoutAConsoleOrWithoutStandardOutput) {
  FakeConsoleApi none;
  WindowsConsole console(none);
  EXPECT_NO_THROW(console.SetRed());
  EXPECT_NO_THROW(console.ResetColor());
  EXPECT_TRUE(none.attribute_calls.empty());

  FakeConsoleApi absent;
  absent.out_absent = true;
  absent.err.attributes = 0x0007;
  WindowsConsole second(absent);
  second.SetRed();
  second.ResetColor();
  EXPECT_TRUE(absent.attribute_calls.empty());
}

// All three handles are denied, so none can supply colours. The failed query leaves nothing
// remembered, and ResetColor raises as well instead of doing nothing.
TEST(WindowsConsoleColour, AnotherFailureOfTheQueryIsRaised) {
  FakeConsoleApi api;
  api.out.query_error = ERROR_ACCESS_DENIED;
  api.err.query_error = ERROR_ACCESS_DENIED;
  api.in.query_error = ERROR_ACCESS_DENIED;
  WindowsConsole console(api);
  try {
    console.SetRed();
    FAIL() << "no failure";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.Message(), SystemMessage(ERROR_ACCESS_DENIED));
  }
  EXPECT_THROW(console.ResetColor(), IoFailure);
  EXPECT_TRUE(api.attribute_calls.empty());
}

// An output code page of 0 means that there is no console. Characters the page lacks become
// question marks, one for each UTF-16 unit: the emoji is a surrogate pair and gives two in code
// page 1252.
TEST(WindowsConsoleWrite, EncodesInTheOutputCodePageOfTheFirstWrite) {
  struct Case {
    UINT output;
    UINT ansi;
    std::u16string text;
    std::string bytes;
  };
  const Case cases[] = {
      {65001, 1252, u"\u00e9\u20ac\U0001F600\r\n", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\r\n"},
      {0, 1252, u"\u00e9\u20ac\r\n", "\xe9\x80\r\n"},  // no console: the ANSI code page
      {0, 65001, u"\u00e9", "\xc3\xa9"},
      {1252, 65001, u"\u00e9", "\xe9"},
      {437, 1252, u"\u00e9", "\x82"},
      {1252, 1252, u"x\U0001F600", "x??"},
  };
  for (const auto& c : cases) {
    FakeConsoleApi api;
    api.output_code_page = c.output;
    api.ansi_code_page = c.ansi;
    WindowsConsole console(api);
    console.Write(Stream::Err, c.text);
    EXPECT_EQ(api.err.bytes, c.bytes) << c.output << "/" << c.ansi;
  }

  // The first write settles the code page, so one run does not mix encodings.
  FakeConsoleApi api;
  api.output_code_page = 65001;
  WindowsConsole console(api);
  console.Write(Stream::Out, u"\u00e9");
  api.output_code_page = 1252;  // a later change does not count
  console.WriteLine(Stream::Out, u"\u00e9");
  EXPECT_EQ(api.out.bytes, "\xc3\xa9\xc3\xa9\r\n");
}

// A reader that has gone or an invalid handle ends the output quietly. A full disk or denied
// access is raised with the system's message for that code.
TEST(WindowsConsoleWrite, GoneReadersAndInvalidHandlesAreDroppedOtherFailuresRaised) {
  struct Case {
    DWORD error;
    bool raised;
  };
  const Case cases[] = {
      {ERROR_BROKEN_PIPE, false},     {ERROR_NO_DATA, false},  {ERROR_PIPE_NOT_CONNECTED, false},
      {ERROR_INVALID_HANDLE, false},  {ERROR_DISK_FULL, true}, {ERROR_ACCESS_DENIED, true},
      {ERROR_HANDLE_DISK_FULL, true},
  };
  for (const auto& c : cases) {
    FakeConsoleApi api;
    api.out.write_error = c.error;
    WindowsConsole console(api);
    if (c.raised) {
      try {
        console.WriteLine(Stream::Out, u"token");
        ADD_FAILURE() << c.error << " was not raised";
      } catch (const IoFailure& failure) {
        EXPECT_EQ(failure.Message(), SystemMessage(c.error));
      }
    } else {
      EXPECT_NO_THROW(console.WriteLine(Stream::Out, u"token")) << c.error;
    }
  }

  FakeConsoleApi absent;
  absent.out_absent = true;
  WindowsConsole console(absent);
  EXPECT_NO_THROW(console.WriteLine(Stream::Out, u"token"));
  console.WriteLine(Stream::Err, u"still written");
  EXPECT_EQ(absent.err.bytes, "still written\r\n");
}

TEST(WindowsConsoleWrite, WritesThatTakeNothing) {
  // A full non-blocking pipe is waited for until it takes the rest.
  FakeConsoleApi api;
  api.out.nonblocking_pipe = true;
  // The text and its line end are 16 bytes. The first three writes take nothing and cost one pause
  // each, then the fake lets 4 bytes through at a time.
  api.out.empty_writes = 3;
  api.out.largest_write = 4;
  WindowsConsole console(api);
  console.WriteLine(Stream::Out, u"eyJhbGciOi.x.y");
  EXPECT_EQ(api.out.bytes, "eyJhbGciOi.x.y\r\n");
  EXPECT_EQ(api.pauses, 3);

  // Anything else that takes nothing has failed.
  FakeConsoleApi other;
  // On an ordinary handle, retrying after 0 bytes could go on forever. The fake sets no error code
  // here, so ERROR_WRITE_FAULT is the console's own choice.
  other.out.empty_writes = 1;
  try {
    WindowsConsole(other).WriteLine(Stream::Out, u"token");
    ADD_FAILURE() << "not raised";
  } catch (const IoFailure& failure) {
    EXPECT_EQ(failure.Message(), SystemMessage(ERROR_WRITE_FAULT));
  }
  EXPECT_EQ(other.pauses, 0);
}

TEST(WindowsConsoleWrite, PartialWritesAreContinued) {
  FakeConsoleApi api;
  api.out.largest_write = 3;
  WindowsConsole console(api);
  console.WriteLine(Stream::Out, u"eyJhbGciOi.x.y");
  EXPECT_EQ(api.out.bytes, "eyJhbGciOi.x.y\r\n");
}

TEST(WindowsConsoleWindow, RedirectionAndWidth) {
  struct Case {
    DWORD file_type;
    bool console_mode;
    bool redirected;
  };
  const Case cases[] = {
      {FILE_TYPE_CHAR, true, false},
      {FILE_TYPE_CHAR, false, true},  // a character device that is no console, like NUL
      {FILE_TYPE_DISK, false, true},
      {FILE_TYPE_PIPE, false, true},
      {FILE_TYPE_UNKNOWN, false, true},
  };
  for (const auto& c : cases) {
    FakeConsoleApi api;
    api.out.file_type = c.file_type;
    api.out.console_mode = c.console_mode;
    EXPECT_EQ(WindowsConsole(api).IsOutputRedirected(), c.redirected)
        << c.file_type << " " << c.console_mode;
  }

  FakeConsoleApi api;
  WindowsConsole console(api);
  EXPECT_EQ(console.WindowWidth(), 0) << "no console";
  api.out.attributes = 0x0007;
  // The width is right minus left plus one, 79 - 0 + 1 = 80, whatever the rows; the next window
  // gives 59 - 20 + 1 = 40. It is read anew on each call, so a resized window is noticed.
  api.out.window = SMALL_RECT{0, 100, 79, 124};
  EXPECT_EQ(console.WindowWidth(), 80);
  api.out.window = SMALL_RECT{20, 0, 59, 24};  // scrolled sideways
  EXPECT_EQ(console.WindowWidth(), 40);
}

}  // namespace
}  // namespace jwtmint::platform::windows

#endif  // _WIN32
