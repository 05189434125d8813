#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/messages.hpp"
#include "platform/system_posix.hpp"
#include "platform/tool.hpp"

namespace jwtmint::platform {
namespace {

Text StartFailure(const Text& name, int error) {
  return messages::CannotStart(name, posix::SystemMessage(error));
}

// The search path: $PATH, or the system's default when it is unset.
std::string SearchPath() {
  if (const char* path = std::getenv("PATH")) return path;
  std::string path(::confstr(_CS_PATH, nullptr, 0), '\0');
  // confstr returns the length with the terminating NUL, or 0 when the system has no such value.
  // The fixed list covers the 0, and pop_back below needs a string that is not empty.
  if (path.empty()) return "/bin:/usr/bin";
  ::confstr(_CS_PATH, path.data(), path.size());
  path.pop_back();  // the terminating NUL
  return path;
}

// The program for the name: a name with a "/" is a path; any other is the
// first executable regular file of that name in the absolute folders of the
// search path. Empty and relative entries, which would name the working
// directory or folders below it, are skipped. Sets `error` to why none was
// found.
std::optional<std::string> FindProgram(const Text& name, int& error) {
  error = ENOENT;
  const std::string file = posix::PathBytes(name);
  if (file.empty()) return std::nullopt;
  if (file.find('/') != std::string::npos) return file;
  const std::string path = SearchPath();
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = path.find(':', begin);
    const std::string_view folder =
        std::string_view(path).substr(begin, end == std::string::npos ? end : end - begin);
    std::string candidate(folder);
    candidate.push_back('/');
    candidate.append(file);
    struct stat info {};
    if (folder.starts_with('/') && ::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
      error = EACCES;
    }
    if (end == std::string::npos) return std::nullopt;
    begin = end + 1;
  }
}

// SIGCHLD at its default while the tool runs: ignored, as a parent may have
// left it, the system would reap the tool itself and its status be lost.
class DefaultChildSignal {
 public:
  DefaultChildSignal() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    if (sigemptyset(&action.sa_mask) != 0 || ::sigaction(SIGCHLD, &action, &previous_) != 0) {
      error_ = errno;
    }
  }
  ~DefaultChildSignal() {
    if (error_ == 0) ::sigaction(SIGCHLD, &previous_, nullptr);
  }
  DefaultChildSignal(const DefaultChildSignal&) = delete;
  DefaultChildSignal& operator=(const DefaultChildSignal&) = delete;

  // 0, or the error that kept the default from being set.
  int Error() const { return error_; }

 private:
  struct sigaction previous_ {};
  int error_ = 0;
};

// The redirections and signal settings the tool starts with.
class SpawnSetup {
 public:
  SpawnSetup() = default;
  ~SpawnSetup() {
    if (has_actions_) ::posix_spawn_file_actions_destroy(&actions_);
    if (has_attributes_) ::posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // Standard input from the null device, output and errors to `sink`;
  // SIGPIPE and SIGXFSZ (which this process ignores) back to their default,
  // no signal blocked. Returns 0, or the error of the call that failed.
  int Prepare(int sink) {
    int error = ::posix_spawn_file_actions_init(&actions_);
    if (error != 0) return error;
    has_actions_ = true;
    error = ::posix_spawnattr_init(&attributes_);
    if (error != 0) return error;
    has_attributes_ = true;
    error = ::posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (error == 0) error = ::posix_spawn_file_actions_adddup2(&actions_, sink, STDOUT_FILENO);
    if (error == 0) error = ::posix_spawn_file_actions_adddup2(&actions_, sink, STDERR_FILENO);
    sigset_t defaults;
    sigset_t mask;
    if (error == 0 && (sigemptyset(&defaults) != 0 || sigaddset(&defaults, SIGPIPE) != 0 ||
                       sigaddset(&defaults, SIGXFSZ) != 0 || sigemptyset(&mask) != 0)) {
      error = errno;
    }
    if (error == 0) error = ::posix_spawnattr_setsigdefault(&attributes_, &defaults);
    if (error == 0) error = ::posix_spawnattr_setsigmask(&attributes_, &mask);
    if (error == 0) {
      error = ::posix_spawnattr_setflags(
          &attributes_, static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK));
    }
    return error;
  }

  const posix_spawn_file_actions_t* Actions() const { return &actions_; }
  const posix_spawnattr_t* Attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attributes_{};
  bool has_actions_ = false;
  bool has_attributes_ = false;
};

// A descriptor above the standard three, so that the child's redirections
// cannot overwrite it.
int AboveStandard(int fd) {
  if (fd > STDERR_FILENO) return fd;
  // Takes the lowest free descriptor from 3 up, still close-on-exec. The old one is closed in
  // either case, so the caller owns just the result, or nothing when it is negative.
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  ::close(fd);
  return moved;
}

// A started tool: its process, and the reading end of the pipe that its
// output and errors go to.
struct Child {
  pid_t pid = -1;
  int output = -1;
};

// Starts the program with the name as its element 0 and the arguments after
// it (each as the bytes its path text stands for), redirected as SpawnSetup
// says. Returns 0, or the error of the step that failed, with nothing left
// open.
int Spawn(const std::string& program, const Text& name, const std::vector<Text>& arguments,
          Child& child) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return errno;
  const int reader = AboveStandard(ends[0]);
  const int writer = AboveStandard(ends[1]);
  if (reader < 0 || writer < 0) {
    const int error = errno;
    if (reader >= 0) ::close(reader);
    if (writer >= 0) ::close(writer);
    return error;
  }

  std::vector<std::string> strings;
  strings.push_back(posix::PathBytes(name));
  for (const Text& argument : arguments) strings.push_back(posix::PathBytes(argument));
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  pid_t pid = -1;
  int error = 0;
  {
    SpawnSetup setup;
    error = setup.Prepare(writer);
    if (error == 0) {
      error = ::posix_spawn(&pid, program.c_str(), setup.Actions(), setup.Attributes(), argv.data(),
                            environ);
    }
  }
  ::close(writer);  // only the tool writes now: its end is the end of file
  if (error != 0) {
    ::close(reader);
    return error;
  }
  child = {pid, reader};
  return 0;
}

// Reads the tool's output to its end, then waits for the tool to end.
void Collect(const Child& child, ToolRun& run) {
  posix::ReadToEnd(child.output, run.output);  // a failed read ends it like the end of file
  ::close(child.output);

  run.started = true;
  run.exit_code = -1;
  int status = 0;
  pid_t waited = -1;
  do {
    waited = ::waitpid(child.pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited < 0) return;
  if (WIFEXITED(status)) {
    run.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    run.exit_code = 128 + WTERMSIG(status);
  }
}

}  // namespace

ToolRun RunTool(const Text& name, const std::vector<Text>& arguments) {
  ToolRun run;
  int error = 0;
  const std::optional<std::string> program = FindProgram(name, error);
  if (!program) {
    run.failure = StartFailure(name, error);
    return run;
  }
  // From before the spawn until the tool's end has been seen.
  const DefaultChildSignal child_signal;
  Child child;
  error = child_signal.Error();
  if (error == 0) error = Spawn(*program, name, arguments, child);
  if (error != 0) {
    run.failure = StartFailure(name, error);
    return run;
  }
  Collect(child, run);
  return run;
}

}  // namespace jwtmint::platform
