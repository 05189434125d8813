// Writes its arguments as the standard splitting gives them, one per line
// on standard output, then "done" on standard error, and ends with the
// number of arguments as its exit code: a program for tests that start one.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

namespace {

void Write(DWORD which, const std::wstring& text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(which), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
              nullptr);
}

}  // namespace

int wmain() {
  int count = 0;
  wchar_t** elements = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  for (int i = 1; i < count; ++i) Write(STD_OUTPUT_HANDLE, std::wstring(elements[i]) + L"|\n");
  ::LocalFree(elements);
  // Standard input is the null device: it ends at once.
  char byte = 0;
  DWORD read = 0;
  const bool ended =
      !::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &read, nullptr) || read == 0;
  Write(STD_ERROR_HANDLE, ended ? L"done\n" : L"input!\n");
  return count - 1;
}
