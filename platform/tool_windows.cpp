#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/environment.hpp"
#include "platform/messages.hpp"
#include "platform/path.hpp"
#include "platform/system_windows.hpp"
#include "platform/tool.hpp"

namespace jwtmint::platform {
namespace {

using windows::SystemMessage;
using windows::ToWide;
using windows::UniqueHandle;

// The system's message names the file as "%1" where it names one.
Text StartFailure(const Text& name, DWORD error, const Text& file) {
  Text message = SystemMessage(error);
  const std::size_t insert = message.find(u"%1");
  if (insert != Text::npos) message.replace(insert, 2, file);
  return messages::CannotStart(name, message);
}

// A folder named in full: a drive with a separator ("C:\") or a share
// ("\\server\share"); not one relative to the working directory or to
// the current drive's root ("tools", ".", "C:tools", "\tools").
bool IsAbsoluteFolder(TextView path) {
  if (path.size() >= 2 && IsWindowsSeparator(path[0]) && IsWindowsSeparator(path[1])) return true;
  return path.size() >= 3 && path[1] == u':' && IsWindowsSeparator(path[2]) &&
         ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'));
}

bool IsFile(const Text& path) {
  const DWORD attributes = ::GetFileAttributesW(ToWide(path).c_str());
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
  Text program = name;
  if (program.empty() || program.find(u'\0') != Text::npos) return std::nullopt;
  const std::size_t base = program.find_last_of(u"\\/:");
  const std::size_t dot = program.find_last_of(u'.');
  if (dot == Text::npos || (base != Text::npos && dot < base)) program += u".exe";
  if (base != Text::npos) {
    if (IsFile(program)) return ToWide(program);
    return std::nullopt;
  }
  const Text path = GetVariable(u"PATH").value_or(Text());
  std::size_t begin = 0;
  while (begin <= path.size()) {
    std::size_t end = path.find(u';', begin);
    if (end == Text::npos) end = path.size();
    const TextView folder = TextView(path).substr(begin, end - begin);
    begin = end + 1;
    // Entries may be quoted.
    Text unquoted;
    for (const char16_t c : folder) {
      if (c != u'"') unquoted.push_back(c);
    }
    if (!IsAbsoluteFolder(unquoted)) continue;
    const Text candidate =
        IsWindowsSeparator(unquoted.back()) ? unquoted + program : unquoted + u"\\" + program;
    if (IsFile(candidate)) return ToWide(candidate);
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

// The program's command line: the program, then the arguments.
std::wstring CommandLine(const std::wstring& program, const std::vector<Text>& arguments) {
  std::wstring line;
  AppendQuoted(line, program);
  for (const Text& argument : arguments) {
    line += L' ';
    AppendQuoted(line, ToWide(argument));
  }
  return line;
}

// The standard handles the tool starts with, and the list that lets it
// inherit those two handles alone.
class SpawnSetup {
 public:
  SpawnSetup() = default;
  ~SpawnSetup() {
    if (has_list_) ::DeleteProcThreadAttributeList(List());
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // Standard input from `input`, output and errors to `sink`. Returns
  // ERROR_SUCCESS, or the error of the call that failed.
  DWORD Prepare(HANDLE input, HANDLE sink) {
    inherited_[0] = input;
    inherited_[1] = sink;
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.assign(size, '\0');
    if (!::InitializeProcThreadAttributeList(List(), 1, 0, &size)) return ::GetLastError();
    has_list_ = true;
    if (!::UpdateProcThreadAttribute(List(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited_,
                                     sizeof inherited_, nullptr, nullptr)) {
      return ::GetLastError();
    }
    startup_.StartupInfo.cb = sizeof startup_;
    startup_.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup_.StartupInfo.hStdInput = input;
    startup_.StartupInfo.hStdOutput = sink;
    startup_.StartupInfo.hStdError = sink;
    startup_.lpAttributeList = List();
    return ERROR_SUCCESS;
  }

  STARTUPINFOW* Startup() { return &startup_.StartupInfo; }

 private:
  LPPROC_THREAD_ATTRIBUTE_LIST List() {
    return reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
  }

  HANDLE inherited_[2] = {};
  std::string storage_;
  bool has_list_ = false;
  STARTUPINFOEXW startup_{};
};

// A started tool: its process, and the reading end of the pipe that its
// output and errors go to.
struct Child {
  UniqueHandle process;
  UniqueHandle output;
};

// Starts the program with its path as element 0 of its command line and
// the arguments after it, redirected as SpawnSetup says. Returns
// ERROR_SUCCESS, or the error of the step that failed.
DWORD Spawn(const std::wstring& program, const std::vector<Text>& arguments, Child& child) {
  std::wstring line = CommandLine(program, arguments);
  // The pipe's writing end and the null device are the only handles the
  // program inherits.
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!::CreatePipe(&read_end, &write_end, &inheritable, 0)) return ::GetLastError();
  UniqueHandle reader(read_end);
  const UniqueHandle writer(write_end);
  ::SetHandleInformation(reader.Get(), HANDLE_FLAG_INHERIT, 0);
  const UniqueHandle input(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         &inheritable, OPEN_EXISTING, 0, nullptr));
  if (!input) return ::GetLastError();

  SpawnSetup setup;
  const DWORD error = setup.Prepare(input.Get(), writer.Get());
  if (error != ERROR_SUCCESS) return error;
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                        EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, setup.Startup(),
                        &started)) {
    return ::GetLastError();
  }
  ::CloseHandle(started.hThread);
  child.process.Reset(started.hProcess);
  child.output = std::move(reader);
  return ERROR_SUCCESS;  // the writing end closes: only the tool writes now
}

// Reads the tool's output to its end, then waits for the tool to end.
void Collect(const Child& child, ToolRun& run) {
  // Off the stack, which may be small.
  constexpr DWORD kBlock = 16384;
  const auto buffer = std::make_unique_for_overwrite<char[]>(kBlock);
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(child.output.Get(), buffer.get(), kBlock, &n, nullptr)) break;  // all written
    run.output.append(buffer.get(), n);
  }

  run.started = true;
  run.exit_code = -1;
  DWORD status = 0;
  if (::WaitForSingleObject(child.process.Get(), INFINITE) == WAIT_OBJECT_0 &&
      ::GetExitCodeProcess(child.process.Get(), &status)) {
    run.exit_code = static_cast<int>(status);
  }
}

}  // namespace

ToolRun RunTool(const Text& name, const std::vector<Text>& arguments) {
  ToolRun run;
  DWORD error = ERROR_SUCCESS;
  const std::optional<std::wstring> program = FindProgram(name, error);
  if (!program) {
    run.failure = StartFailure(name, error, name);
    return run;
  }
  Child child;
  error = Spawn(*program, arguments, child);
  if (error != ERROR_SUCCESS) {
    run.failure = StartFailure(name, error, windows::FromWide(*program));
    return run;
  }
  Collect(child, run);
  return run;
}

}  // namespace jwtmint::platform
