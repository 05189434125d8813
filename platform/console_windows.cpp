#include "platform/console_windows.hpp"

#include <algorithm>
#include <climits>

#include "platform/failure.hpp"
#include "platform/system_windows.hpp"

namespace jwtmint::platform {

const TextView kLineEnd = u"\r\n";

namespace windows {
namespace {

constexpr WORD kForegroundMask = 0x000F;
constexpr WORD kBrightRed = 12;
constexpr UINT kUtf8 = 65001;
constexpr DWORD kLargestWrite = 1u << 20;

// The reader of a pipe has gone.
bool IsGoneReader(DWORD error) {
  return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED;
}

class RealConsoleApi final : public ConsoleApi {
 public:
  HANDLE StdHandle(DWORD which) override { return ::GetStdHandle(which); }
  DWORD FileType(HANDLE handle) override { return ::GetFileType(handle); }
  bool HasConsoleMode(HANDLE handle) override {
    DWORD mode = 0;
    return ::GetConsoleMode(handle, &mode) != 0;
  }
  bool ScreenBufferInfo(HANDLE handle, CONSOLE_SCREEN_BUFFER_INFO& info) override {
    return ::GetConsoleScreenBufferInfo(handle, &info) != 0;
  }
  bool SetTextAttribute(HANDLE handle, WORD attributes) override {
    return ::SetConsoleTextAttribute(handle, attributes) != 0;
  }
  bool WriteBytes(HANDLE handle, const char* bytes, DWORD size, DWORD& written) override {
    return ::WriteFile(handle, bytes, size, &written, nullptr) != 0;
  }
  bool IsNonBlockingPipe(HANDLE handle) override {
    DWORD state = 0;
    return ::GetFileType(handle) == FILE_TYPE_PIPE &&
           ::GetNamedPipeHandleStateW(handle, &state, nullptr, nullptr, nullptr, nullptr, 0) &&
           (state & PIPE_NOWAIT) != 0;
  }
  void Pause() override { ::Sleep(1); }
  UINT OutputCodePage() override { return ::GetConsoleOutputCP(); }
  UINT AnsiCodePage() override { return ::GetACP(); }
  DWORD LastError() override { return ::GetLastError(); }
};

}  // namespace

ConsoleApi& SystemConsoleApi() {
  static RealConsoleApi api;
  return api;
}

std::string EncodeForCodePage(UINT code_page, TextView text) {
  // Empty text must leave here, because WideCharToMultiByte treats a zero length as an error.
  if (code_page == kUtf8 || text.empty()) return ToUtf8(text);
  const std::wstring wide = ToWide(text);
  if (wide.size() > static_cast<std::size_t>(INT_MAX)) {
    throw IoFailure(SystemMessage(ERROR_NOT_ENOUGH_MEMORY));
  }
  const int length = static_cast<int>(wide.size());
  // The first call only measures; the second must fill exactly that many bytes, or the conversion
  // counts as failed.
  const int size =
      ::WideCharToMultiByte(code_page, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) throw IoFailure(SystemMessage(::GetLastError()));
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (::WideCharToMultiByte(code_page, 0, wide.data(), length, bytes.data(), size, nullptr,
                            nullptr) != size) {
    throw IoFailure(SystemMessage(::GetLastError()));
  }
  return bytes;
}

UINT WindowsConsole::CodePage() {
  // Asked once and kept, so a later change of the console's code page does not affect this object.
  if (!code_page_) {
    // A process without a console has no output code page.
    const UINT console = api_.OutputCodePage();
    code_page_ = console != 0 ? console : api_.AnsiCodePage();
  }
  return *code_page_;
}

void WindowsConsole::Write(Stream stream, TextView text) {
  const UINT code_page = CodePage();
  const HANDLE handle =
      api_.StdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (!IsUsable(handle) || text.empty()) return;
  const std::string bytes = EncodeForCodePage(code_page, text);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD size =
        static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kLargestWrite));
    DWORD written = 0;
    if (!api_.WriteBytes(handle, bytes.data() + done, size, written)) {
      const DWORD error = api_.LastError();
      // A closed or invalid handle takes nothing, and a gone reader nothing more.
      if (error == ERROR_INVALID_HANDLE || IsGoneReader(error)) return;
      throw IoFailure(SystemMessage(error));
    }
    if (written == 0) {
      // A non-blocking pipe is full for now: its reader is waited for. Any
      // other write that takes nothing has failed.
      if (!api_.IsNonBlockingPipe(handle)) throw IoFailure(SystemMessage(ERROR_WRITE_FAULT));
      api_.Pause();
      continue;
    }
    done += written;
  }
}

// The colours of the first of standard output, standard error and standard
// input that is a console; nothing when none is.
std::optional<WORD> WindowsConsole::ReadAttributes() {
  DWORD error = ERROR_INVALID_HANDLE;
  for (const DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE, STD_INPUT_HANDLE}) {
    const HANDLE handle = api_.StdHandle(which);
    if (!IsUsable(handle)) continue;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (api_.ScreenBufferInfo(handle, info)) {
      // Kept from the first successful read only; a read after SetRed would otherwise store red as
      // the colour to restore.
      if (!initial_attributes_) initial_attributes_ = info.wAttributes;
      return info.wAttributes;
    }
    error = api_.LastError();
  }
  // The system also reports an invalid handle for one that is no console screen buffer, so this
  // means no colours; any other last error is thrown.
  if (error == ERROR_INVALID_HANDLE) return std::nullopt;
  throw IoFailure(SystemMessage(error));
}

// Replaces the low four bits, the foreground, and keeps the rest: 0x0017 becomes 0x0010, then
// 0x001C.
void WindowsConsole::SetRed() {
  const HANDLE out = api_.StdHandle(STD_OUTPUT_HANDLE);
  if (!IsUsable(out)) return;
  const std::optional<WORD> current = ReadAttributes();
  if (!current) return;
  // Only a console behind standard output takes the colour.
  api_.SetTextAttribute(out, static_cast<WORD>((*current & ~kForegroundMask) | kBrightRed));
}

void WindowsConsole::ResetColor() {
  const HANDLE out = api_.StdHandle(STD_OUTPUT_HANDLE);
  if (!IsUsable(out)) return;
  // Without an earlier SetRed the attributes are read now, and that read also fills
  // initial_attributes_ for the dereference below.
  if (!initial_attributes_ && !ReadAttributes()) return;
  api_.SetTextAttribute(out, *initial_attributes_);
}

bool WindowsConsole::IsOutputRedirected() {
  const HANDLE out = api_.StdHandle(STD_OUTPUT_HANDLE);
  // The null device is a character file too, so the console mode check is needed to tell it from a
  // console.
  return api_.FileType(out) != FILE_TYPE_CHAR || !api_.HasConsoleMode(out);
}

int WindowsConsole::WindowWidth() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!api_.ScreenBufferInfo(api_.StdHandle(STD_OUTPUT_HANDLE), info)) return 0;
  // Both edges are inclusive: columns 0 to 119 give 120.
  return info.srWindow.Right - info.srWindow.Left + 1;
}

}  // namespace windows

Console& SystemConsole() {
  static windows::WindowsConsole console(windows::SystemConsoleApi());
  return console;
}

}  // namespace jwtmint::platform
