#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/process.hpp"
#include "platform/system_windows.hpp"

namespace jwtmint::platform {
namespace {

// FILETIME counts from 1601-01-01.
constexpr std::int64_t kFileTimeEpochTicks = 504'911'232'000'000'000;

}  // namespace

// The command line is the system's, split by the system's standard rules,
// element 0 as it was written; what the start-up hands over is not used.
void StartProcess(int, char**) {
  std::vector<Text> record;
  int count = 0;
  wchar_t** elements = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (elements != nullptr) {
    for (int i = 0; i < count; ++i) {
      record.push_back(windows::FromWide(elements[i], ::wcslen(elements[i])));
    }
    ::LocalFree(elements);
  }
  RecordCommandLine(std::move(record));
}

Text ProgramFilePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), size);
    if (n == 0) return CommandLineElement0();
    if (n < size) return windows::FromWide(buffer.data(), n);
    if (buffer.size() >= 32768) return CommandLineElement0();
    buffer.resize(buffer.size() * 2);
  }
}

std::int64_t UtcNowTicks() {
  FILETIME now{};
  ::GetSystemTimePreciseAsFileTime(&now);
  const std::uint64_t since1601 =
      (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return kFileTimeEpochTicks + static_cast<std::int64_t>(since1601);
}

void ExitNow(int status) { ::ExitProcess(static_cast<UINT>(status)); }

}  // namespace jwtmint::platform
