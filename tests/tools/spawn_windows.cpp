// Starts a program with a command line of the caller's own making, which a
// Unix launcher cannot give: JWTMINT_SPAWN_PROGRAM is the program's file,
// JWTMINT_SPAWN_COMMAND_LINE the whole command line it gets, element 0
// included, and each JWTMINT_SPAWN_SET_<NAME> sets the variable NAME for it
// (the emulator sets some, such as TMP, itself when it starts a program
// from outside). The standard handles are passed on; the exit code is the
// program's.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::wstring Variable(const wchar_t* name) {
  std::wstring value(32768, L'\0');
  const DWORD n = ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
  value.resize(n < value.size() ? n : 0);
  return value;
}

int Fail(const char* what) {
  std::fprintf(stderr, "spawn: %s failed with %lu\n", what, ::GetLastError());
  return 125;
}

}  // namespace

void SetRequestedVariables() {
  const std::wstring prefix = L"JWTMINT_SPAWN_SET_";
  wchar_t* block = ::GetEnvironmentStringsW();
  std::vector<std::wstring> requests;
  for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    if (std::wcsncmp(entry, prefix.c_str(), prefix.size()) == 0) requests.emplace_back(entry);
  }
  ::FreeEnvironmentStringsW(block);
  for (const std::wstring& request : requests) {
    const std::size_t equals = request.find(L'=', prefix.size());
    if (equals == std::wstring::npos) continue;
    const std::wstring name = request.substr(prefix.size(), equals - prefix.size());
    ::SetEnvironmentVariableW(name.c_str(), request.c_str() + equals + 1);
  }
}

int wmain() {
  SetRequestedVariables();
  const std::wstring program = Variable(L"JWTMINT_SPAWN_PROGRAM");
  std::wstring command_line = Variable(L"JWTMINT_SPAWN_COMMAND_LINE");
  if (program.empty()) return Fail("JWTMINT_SPAWN_PROGRAM");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION child{};
  if (!::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &child)) {
    return Fail("CreateProcessW");
  }
  ::CloseHandle(child.hThread);
  ::WaitForSingleObject(child.hProcess, INFINITE);
  DWORD status = 125;
  ::GetExitCodeProcess(child.hProcess, &status);
  ::CloseHandle(child.hProcess);
  return static_cast<int>(status);
}
