#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/environment.hpp"
#include "platform/system_windows.hpp"
#include "platform/tool.hpp"

namespace jwtmint::platform {
namespace {

using windows::SystemMessage;
using windows::ToWide;
using windows::UniqueHandle;

// The system's message names the file as "%1" where it names one.
Text StartFailure(const Text& name, DWORD error, const Text& file = Text()) {
  Text message = SystemMessage(error);
  const std::size_t insert = message.find(u"%1");
  if (insert != Text::npos) message.replace(insert, 2, file.empty() ? name : file);
  return u"Cannot start '" + name + u"': " + message;
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// A folder named in full: a drive with a separator ("C:\") or a share
// ("\\server\share"); not one relative to the working directory or to
// the current drive's root ("tools", ".", "C:tools", "\tools").
bool IsAbsoluteFolder(const std::wstring& path) {
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return true;
  return path.size() >= 3 && path[1] == L':' && IsSeparator(path[2]) &&
         ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The program for the name: a name with a separator or a drive is a path;
// any other is looked up in the absolute folders of PATH alone, in order:
// not in the working directory or the program's own folder first, as the
// system's own search would, and not through empty or relative entries.
// Only programs are started, never a script through its interpreter: a
// name without an extension gets ".exe". Sets `error` to why none was
// found.
std::optional<std::wstring> FindProgram(const Text& name, DWORD& error) {
  error = ERROR_FILE_NOT_FOUND;
  std::wstring program = ToWide(name);
  if (program.empty() || program.find(L'\0') != std::wstring::npos) return std::nullopt;
  const std::size_t base = program.find_last_of(L"\\/:");
  const std::size_t dot = program.find_last_of(L'.');
  if (dot == std::wstring::npos || (base != std::wstring::npos && dot < base)) {
    program += L".exe";
  }
  if (base != std::wstring::npos) {
    if (IsFile(program)) return program;
    return std::nullopt;
  }
  const std::wstring path = ToWide(GetVariable(u"PATH").value_or(Text()));
  std::size_t begin = 0;
  while (begin <= path.size()) {
    std::size_t end = path.find(L';', begin);
    if (end == std::wstring::npos) end = path.size();
    std::wstring folder = path.substr(begin, end - begin);
    begin = end + 1;
    // Entries may be quoted.
    std::wstring unquoted;
    for (const wchar_t c : folder) {
      if (c != L'"') unquoted.push_back(c);
    }
    if (!IsAbsoluteFolder(unquoted)) continue;
    const std::wstring candidate =
        IsSeparator(unquoted.back()) ? unquoted + program : unquoted + L"\\" + program;
    if (IsFile(candidate)) return candidate;
  }
  return std::nullopt;
}

// One element of a command line, quoted so that the standard splitting
// gives it back unchanged.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');  // before the closing quote
  line += L'"';
}

}  // namespace

ToolRun RunTool(const Text& name, const std::vector<Text>& arguments) {
  ToolRun run;
  DWORD error = 0;
  const std::optional<std::wstring> program = FindProgram(name, error);
  if (!program) {
    run.failure = StartFailure(name, error);
    return run;
  }
  std::wstring line;
  AppendQuoted(line, *program);
  for (const Text& argument : arguments) {
    line += L' ';
    AppendQuoted(line, ToWide(argument));
  }

  // The pipe's writing end and the null device are the only handles the
  // program inherits.
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!::CreatePipe(&read_end, &write_end, &inheritable, 0)) {
    run.failure = StartFailure(name, ::GetLastError());
    return run;
  }
  const UniqueHandle reader(read_end);
  UniqueHandle writer(write_end);
  ::SetHandleInformation(reader.Get(), HANDLE_FLAG_INHERIT, 0);
  const UniqueHandle input(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         &inheritable, OPEN_EXISTING, 0, nullptr));
  if (!input) {
    run.failure = StartFailure(name, ::GetLastError());
    return run;
  }

  HANDLE inherited[] = {input.Get(), writer.Get()};
  SIZE_T size = 0;
  ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::string storage(size, '\0');
  auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
  if (!::InitializeProcThreadAttributeList(attributes, 1, 0, &size)) {
    run.failure = StartFailure(name, ::GetLastError());
    return run;
  }
  struct ListDeleter {
    LPPROC_THREAD_ATTRIBUTE_LIST list;
    ~ListDeleter() { ::DeleteProcThreadAttributeList(list); }
  } list_deleter{attributes};
  if (!::UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                   sizeof inherited, nullptr, nullptr)) {
    run.failure = StartFailure(name, ::GetLastError());
    return run;
  }

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = input.Get();
  startup.StartupInfo.hStdOutput = writer.Get();
  startup.StartupInfo.hStdError = writer.Get();
  startup.lpAttributeList = attributes;
  PROCESS_INFORMATION child{};
  if (!::CreateProcessW(program->c_str(), line.data(), nullptr, nullptr, TRUE,
                        EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &startup.StartupInfo,
                        &child)) {
    run.failure = StartFailure(name, ::GetLastError(), windows::FromWide(*program));
    return run;
  }
  ::CloseHandle(child.hThread);
  const UniqueHandle process(child.hProcess);
  writer.Reset();  // only the program writes now: its end is the end of file

  // Off the stack, which may be small.
  constexpr DWORD kBlock = 16384;
  const auto buffer = std::make_unique_for_overwrite<char[]>(kBlock);
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(reader.Get(), buffer.get(), kBlock, &n, nullptr)) break;  // all written
    run.output.append(buffer.get(), n);
  }

  run.started = true;
  run.exit_code = -1;
  DWORD status = 0;
  if (::WaitForSingleObject(process.Get(), INFINITE) == WAIT_OBJECT_0 &&
      ::GetExitCodeProcess(process.Get(), &status)) {
    run.exit_code = static_cast<int>(status);
  }
  return run;
}

}  // namespace jwtmint::platform
