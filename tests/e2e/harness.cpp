/*
 * Runs a program as a child process and hands its output, error output and exit status to the
 * tests. RunProgram, RunCommand and OwnFolders::Run settle the argument list and TMPDIR, then go
 * through Start, which prepares descriptors, environment and argument arrays, forks, learns over a
 * report pipe whether exec worked, lets Exchange move the bytes and finally reaps the child.
 * Trouble in running the child is thrown as an exception, while a wrong result of the program
 * becomes a failed expectation. The remaining helpers build expected texts, look at files and
 * folders, and make keys and take tokens apart.
 */
#include "harness.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "tests/help_texts.hpp"

#ifndef JWTMINT_BINARY
// Used when the build defines no path; as execve does not search PATH, this bare name is then
// looked up in the child's working folder.
#define JWTMINT_BINARY "jwtmint"
#endif
#ifndef JWTMINT_SOURCE_DIR
#define JWTMINT_SOURCE_DIR "."
#endif

namespace e2e {
namespace {

// Quotes one argument in shell style for messages: a'b becomes 'a'\''b'. A control byte is shown
// as readable text, so a newline appears as \x0a and the printed command stays on one line.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // Four characters such as \x1f and the terminating zero fit with room to spare.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "'";
}

// Splits at white space alone, with no notion of quotes, so a launcher path that contains a space
// would come out as two words.
std::vector<std::string> SplitWords(const std::string& s) {
  std::vector<std::string> words;
  std::istringstream in(s);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// Throws with the system's message for errno.
[[noreturn]] void Fail(const std::string& what) {
  // Reads errno, so a caller must come here before another call can change it, or set errno itself
  // as Start does for a failure in the child.
  throw std::runtime_error("harness: " + what + ": " + std::strerror(errno));
}

// A descriptor of the harness, closed when the object goes.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  // Ownership moves by assignment: the source is set to -1, so its destructor does not close the
  // descriptor that now belongs here. There is no move constructor, which is why MakePipe fills an
  // existing Pipe.
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  int get() const { return fd_; }
  // May be called repeatedly, since the descriptor is forgotten after the first close and a number
  // reused by the system is not closed by mistake.
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read;
  Fd write;
};

// A pipe whose ends are closed in the child when it starts the program.
void MakePipe(Pipe& pipe) {
  int fds[2];
  // The flag is set in the same call that creates the pipe, so a fork and exec on another thread
  // cannot inherit the ends in between.
  if (::pipe2(fds, O_CLOEXEC) != 0) Fail("pipe2");
  pipe.read = Fd(fds[0]);
  pipe.write = Fd(fds[1]);
}

// A write to a pipe whose reader has gone (standard input of a program that
// has ended) fails with EPIPE instead of ending the tests.
void IgnoreSigpipe() {
  // The static initializer runs once, at the first start. The setting holds for the whole test
  // process and is inherited over fork and exec, so the child in Start has to undo it.
  static const bool ignored = [] { return ::signal(SIGPIPE, SIG_IGN) != SIG_ERR; }();
  if (!ignored) Fail("signal");
}

// In the child, between fork and exec, only async-signal-safe calls: a step
// that fails sends its number and errno through the report pipe, which the
// start closes when it succeeds.
enum ChildStep : int {
  // Numbering starts at 1, which leaves 0 for a report that names no step; StepName answers that
  // with a question mark.
  kChdir = 1,
  kOpenInput,
  kOpenOutput,
  kOpenError,
  kTerminal,
  kPlace,
  kFlags,
  kSignals,
  kLimits,
  kClose,
  kExec,
};

// Runs in the parent, which turns the number from the report pipe into words for the exception.
const char* StepName(int step) {
  switch (step) {
    case kChdir:
      return "chdir to the working folder";
    case kOpenInput:
      return "open /dev/null for standard input";
    case kOpenOutput:
      return "open the file for standard output";
    case kOpenError:
      return "open the file for standard error";
    case kTerminal:
      return "make the terminal the controlling one";
    case kPlace:
      return "place a standard descriptor";
    case kFlags:
      return "set the descriptor flags";
    case kSignals:
      return "set the signal dispositions";
    case kLimits:
      return "set a resource limit";
    case kClose:
      return "close a standard descriptor";
    case kExec:
      return "execve";
  }
  return "?";
}

// Must directly follow the failing call, because it sends the current errno. The child leaves
// through _exit, so it neither runs the harness's exit handlers nor flushes stdio buffers copied
// by fork.
[[noreturn]] void ChildFails(int report, int step) {
  const int data[2] = {step, errno};
  // Both numbers go in a single small write, which a pipe takes whole. The result is ignored
  // because the child has no other way to report.
  [[maybe_unused]] const ssize_t n = ::write(report, data, sizeof data);
  ::_exit(127);
}

// Puts the descriptor at the standard number, open across exec.
void Place(int report, int fd, int target) {
  // With equal numbers dup2 would do nothing and leave close-on-exec set, so the program would
  // start without the descriptor; the flag is cleared by hand. In the other case dup2 makes a copy
  // that does not carry the flag.
  if (fd == target) {
    if (::fcntl(fd, F_SETFD, 0) != 0) ChildFails(report, kPlace);
  } else if (::dup2(fd, target) != target) {
    ChildFails(report, kPlace);
  }
}

// Every descriptor above the standard ones closes when the program starts,
// whatever the harness's own parent left open.
void CloseOthersOnExec(int report) {
  // The descriptors are marked instead of closed, because the report pipe is among them and must
  // still work if execve fails.
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
  // Where close_range is refused, each number below the soft limit is marked instead. The cap of
  // 1048576 keeps the loop finite when the limit is infinite or very large.
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) != 0) ChildFails(report, kFlags);
  const rlim_t end =
      files.rlim_cur == RLIM_INFINITY || files.rlim_cur > 1048576 ? 1048576 : files.rlim_cur;
  for (rlim_t fd = 3; fd < end; ++fd) {
    // EBADF just means that the number is not in use.
    if (::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC) != 0 && errno != EBADF) {
      ChildFails(report, kFlags);
    }
  }
}

// What the harness reads, and what it writes to the program's input, in one
// loop, so that neither side waits for the other.
void Exchange(int out_fd, int err_fd, Fd& in, const std::string* input, std::string& out,
              std::string& err) {
  // A descriptor of -1 stands for a stream that is absent or finished, and the loop ends once all
  // three are -1. The input pointer may be null only if the input descriptor is absent.
  std::size_t written = 0;
  if (in.get() >= 0) {
    // Without O_NONBLOCK, a write larger than the free space in the pipe would block here while
    // the program may itself be blocked on output nobody reads.
    if (::fcntl(in.get(), F_SETFL, ::fcntl(in.get(), F_GETFL) | O_NONBLOCK) != 0) Fail("fcntl");
    // Empty input means an immediate end of file for the program.
    if (input->empty()) in.Close();
  }
  char buffer[65536];
  for (;;) {
    // The array is rebuilt on each pass from the current descriptors; poll skips negative ones and
    // reports no events for them.
    pollfd fds[3] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}, {in.get(), POLLOUT, 0}};
    if (fds[0].fd < 0 && fds[1].fd < 0 && fds[2].fd < 0) return;
    // There is no time limit: the wait lasts until a stream has data, room or a hang-up.
    if (::poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      Fail("poll");
    }
    for (int i = 0; i < 2; ++i) {
      // Accepts more than POLLIN, since a hang-up may arrive alone and the read is what then finds
      // the end of the stream.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? out : err).append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno == EIO) {
        // EIO on a pseudo-terminal's master: the last writer has gone.
        (i == 0 ? out_fd : err_fd) = -1;
      } else if (errno != EINTR && errno != EAGAIN) {
        Fail("read");
      }
    }
    if (fds[2].fd >= 0 && fds[2].revents != 0) {
      const ssize_t n = ::write(in.get(), input->data() + written, input->size() - written);
      // A write may be partial: if 65536 of 100000 bytes are taken, the next one starts at offset
      // 65536 with 34464 left.
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 && errno != EINTR && errno != EAGAIN) {
        // The program has closed its input: what it did not read stays unread.
        if (errno != EPIPE) Fail("write");
        in.Close();
      }
      // Closing after the last byte gives the program its end of file; a program that reads to the
      // end would otherwise wait forever, and this loop with it.
      if (written == input->size()) in.Close();
    }
  }
}

// Takes argv by value because its first element may be replaced; argv must not be empty. With
// own_tmp the run gets a fresh TMPDIR that is deleted on return, so tests cannot look into it
// afterwards.
Result Start(std::vector<std::string> argv, const RunOptions& options, bool own_tmp) {
  IgnoreSigpipe();
  Result result;
  std::optional<TempDir> tmp;
  std::map<std::string, std::string> env = {
      {"PATH", "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"},
      {"LANG", "C.UTF-8"},
      {"LC_ALL", "C.UTF-8"},
  };
  // The environment is built anew, and of the harness's own variables these alone are passed on,
  // so the settings of the developer's shell do not change results.
  for (const char* name : {"HOME", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "WINEPREFIX",
                           "WINEDEBUG", "WINEDLLOVERRIDES", "PYTHONPATH"}) {
    if (const char* v = std::getenv(name)) env[name] = v;
  }
  if (own_tmp) {
    tmp.emplace();
    env["TMPDIR"] = tmp->path();
  }
  // Order matters: a test's values replace the defaults, and unset is applied last, so a name in
  // both is removed.
  for (const auto& [k, v] : options.env) env[k] = v;
  for (const auto& k : options.unset) env.erase(k);

  // Recorded before argv0 is applied, so messages show the file that is really run.
  for (const auto& a : argv) result.command += Quote(a) + " ";

  // Every descriptor made here is close-on-exec; the child places the ones
  // the program gets at 0, 1 and 2, which clears that flag on them alone.
  Pipe out_pipe, err_pipe, in_pipe, report;
  Fd master, slave;
  if (options.terminal) {
    winsize size{};
    size.ws_col = options.terminal->columns;
    size.ws_row = options.terminal->rows;
    int m = -1, s = -1;
    // openpty offers no close-on-exec option, so the flag is added to both ends just below.
    if (::openpty(&m, &s, nullptr, nullptr, &size) != 0) Fail("openpty");
    master = Fd(m);
    slave = Fd(s);
    for (const int fd : {m, s}) {
      if (::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) Fail("fcntl");
    }
    termios mode{};
    if (::tcgetattr(s, &mode) != 0) Fail("tcgetattr");
    ::cfmakeraw(&mode);  // bytes pass unchanged
    // Set before the fork, so raw mode is in force before the program's first byte; otherwise the
    // terminal would turn "\n" into "\r\n".
    if (::tcsetattr(s, TCSANOW, &mode) != 0) Fail("tcsetattr");
  } else if (!options.stdout_path && !options.close_stdout) {
    // When standard output goes to a file or is closed, no pipe exists and Exchange gets -1 for
    // it.
    MakePipe(out_pipe);
  }
  // Made even if standard error goes elsewhere: the unused write end closes at exec, and the
  // harness then reads an empty stream.
  MakePipe(err_pipe);
  if (options.input) MakePipe(in_pipe);
  MakePipe(report);

  // The strings and pointer arrays are built before the fork because allocating memory in the
  // child is not async-signal-safe. The pointers lead into env_strings and argv, so neither may
  // change once they are collected.
  std::vector<std::string> env_strings;
  for (const auto& [k, v] : env) env_strings.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  // The file to execute is kept apart from argv, so argv0 changes the name the program sees and
  // not the program that runs.
  std::string file = argv.front();
  if (options.argv0) argv.front() = *options.argv0;
  std::vector<char*> args;
  for (auto& s : argv) args.push_back(s.data());
  args.push_back(nullptr);
  std::vector<std::pair<int, rlim_t>> limits(options.limits.begin(), options.limits.end());

  const pid_t pid = ::fork();
  if (pid < 0) Fail("fork");
  if (pid == 0) {
    const int r = report.write.get();
    // An ignored signal stays ignored across exec, so the default is restored here. It comes
    // before the loop over ignored_signals, which lets a test ask for an ignored SIGPIPE.
    if (::signal(SIGPIPE, SIG_DFL) == SIG_ERR) ChildFails(r, kSignals);
    // Comes before the opens and execve, so relative paths for the output files and the program
    // are resolved in the new folder.
    if (options.cwd && ::chdir(options.cwd->c_str()) != 0) ChildFails(r, kChdir);
    int in = in_pipe.read.get();
    if (!options.input && (in = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) < 0) {
      ChildFails(r, kOpenInput);
    }
    Place(r, in, 0);
    if (options.terminal) {
      // TIOCSCTTY needs a session leader without a controlling terminal, which setsid provides.
      if (::setsid() < 0 || ::ioctl(slave.get(), TIOCSCTTY, 0) != 0) ChildFails(r, kTerminal);
      // Standard output alone is put on the terminal; input and error output keep their own
      // sources, so the two output streams stay separate.
      Place(r, slave.get(), 1);
    } else if (options.stdout_path) {
      const int fd =
          ::open(options.stdout_path->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd < 0) ChildFails(r, kOpenOutput);
      Place(r, fd, 1);
    } else if (!options.close_stdout) {
      Place(r, out_pipe.write.get(), 1);
    }
    if (options.stderr_path) {
      const int fd =
          ::open(options.stderr_path->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd < 0) ChildFails(r, kOpenError);
      Place(r, fd, 2);
    } else if (!options.close_stderr) {
      Place(r, err_pipe.write.get(), 2);
    }
    // Replaces whatever was placed at 1 with a descriptor open for reading, so writes to standard
    // output fail with EBADF.
    if (options.stdout_read_only) {
      const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (fd < 0) ChildFails(r, kOpenOutput);
      Place(r, fd, 1);
    }
    if (options.nonblocking_output) {
      for (const int fd : {1, 2}) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) ChildFails(r, kFlags);
      }
    }
    for (const int number : options.ignored_signals) {
      if (::signal(number, SIG_IGN) == SIG_ERR) ChildFails(r, kSignals);
    }
    for (const auto& [resource, soft] : limits) {
      rlimit limit{};
      if (::getrlimit(resource, &limit) != 0) ChildFails(r, kLimits);
      // Changes the soft limit and keeps the hard one; a soft value above the hard one makes
      // setrlimit fail and is reported.
      limit.rlim_cur = soft;
      if (::setrlimit(resource, &limit) != 0) ChildFails(r, kLimits);
    }
    // Closed last, so that no descriptor opened above takes their numbers.
    if (options.close_stdout && ::close(1) != 0) ChildFails(r, kClose);
    if (options.close_stderr && ::close(2) != 0) ChildFails(r, kClose);
    // Runs after the last open, so the files opened in the child are marked too.
    CloseOthersOnExec(r);
    ::execve(file.c_str(), args.data(), envp.data());
    ChildFails(r, kExec);
  }
  // The parent gives up its copies of the child's ends. If it kept a write end, the reads below
  // would never see an end of file, even after the program has ended.
  slave.Close();
  out_pipe.write.Close();
  err_pipe.write.Close();
  in_pipe.read.Close();
  report.write.Close();
  if (options.stdout_closed_pipe) out_pipe.read.Close();

  // The report pipe ends at exec; a step that failed before it has written.
  int failure[2] = {0, 0};
  ssize_t got;
  // Blocks until the child either reaches exec, where the closing pipe yields 0 bytes, or writes
  // its two numbers. If the program does not exist, failure holds 11 (kExec) and ENOENT.
  while ((got = ::read(report.read.get(), failure, sizeof failure)) < 0 && errno == EINTR) {
  }
  const bool started = got == 0;
  if (started) {
    try {
      Exchange(options.terminal ? master.get() : out_pipe.read.get(), err_pipe.read.get(),
               in_pipe.write, options.input ? &*options.input : nullptr, result.out, result.err);
    } catch (...) {
      // No run is left behind the failure.
      ::kill(pid, SIGKILL);
      // Reaps the killed child so that no zombie stays behind.
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
      throw;
    }
  }
  in_pipe.write.Close();
  int status = 0;
  pid_t waited;
  while ((waited = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  // The child is collected before a failed start is reported, so that path leaves no process
  // either.
  if (waited != pid) Fail("waitpid for " + result.command);
  if (!started) {
    // Puts the child's errno in place for Fail, which adds its text to the step's name; without a
    // complete report, 0 is used.
    errno = got == static_cast<ssize_t>(sizeof failure) ? failure[1] : 0;
    Fail("cannot " + std::string(StepName(got > 0 ? failure[0] : 0)) + " for " + result.command);
  }
  if (WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    // Follows the shell's convention: SIGKILL, number 9, gives 137. OwnFolders::Run relies on this
    // when it demands a status below 128.
    result.status = 128 + WTERMSIG(status);
  } else {
    throw std::runtime_error("harness: unexpected wait status for " + result.command);
  }
  return result;
}

}  // namespace

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp writes the unique name over the six X in this string,
  // so the pattern becomes the path.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/jwtmint-test-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken away its own access to the folder, and removal would then fail. Errors
  // are dropped because a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  const std::string path = path_ + "/" + name;
  // The temporary stream closes at the end of this statement, before the path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// A nonempty JWTMINT_BIN takes precedence over the path fixed at build time, so the same tests can
// run against another binary.
std::string ProgramPath() {
  if (const char* bin = std::getenv("JWTMINT_BIN"); bin && *bin) return bin;
  return JWTMINT_BINARY;
}

// Judges by the file name's ending in any letter case, so both tool.exe and TOOL.EXE count; this
// is independent of the system the harness runs on.
bool TargetIsWindows() {
  const std::string path = ProgramPath();
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".exe";
}

const std::string& SourceDir() {
  static const std::string dir = JWTMINT_SOURCE_DIR;
  return dir;
}

Result RunProgram(const std::vector<std::string>& args, const RunOptions& options) {
  std::vector<std::string> argv;
  const char* launcher = std::getenv("JWTMINT_LAUNCHER");
  if (launcher == nullptr || *launcher == '\0') {
    argv.push_back(options.program.value_or(ProgramPath()));
    argv.insert(argv.end(), args.begin(), args.end());
    // A TMPDIR given by the test is respected; otherwise the run gets a folder of its own.
    return Start(std::move(argv), options, options.env.count("TMPDIR") == 0);
  }
  // Launched runs share the harness's TMPDIR: an emulator such as wine keeps
  // its server there (a new one per folder would start for every run), and a
  // Windows program takes its temporary folder from the emulator instead.
  argv = SplitWords(launcher);
  // The program follows the launcher's words as an ordinary argument, so Start executes the
  // launcher.
  argv.push_back(options.program.value_or(ProgramPath()));
  argv.insert(argv.end(), args.begin(), args.end());
  RunOptions launched = options;
  // The launcher sets element 0 itself (wine: the program's full path).
  launched.argv0.reset();
  if (launched.env.count("TMPDIR") == 0) {
    const char* tmp = std::getenv("TMPDIR");
    launched.env["TMPDIR"] = tmp && *tmp ? tmp : "/tmp";
  }
  return Start(std::move(argv), launched, false);
}

Result RunCommand(const std::vector<std::string>& argv, const RunOptions& options) {
  // Adds no TMPDIR, and Start does not pass on the harness's, so the command sees one only if
  // options.env holds it.
  return Start(argv, options, false);
}

Result OwnFolders::Run(const std::vector<std::string>& args, RunOptions options) const {
  if (TargetIsWindows()) {
    options.env.erase("TMPDIR");
  } else {
    // emplace keeps a TMPDIR that the test has set already. Otherwise runs made through the same
    // object share its folder, so files left there by one are visible to the next.
    options.env.emplace("TMPDIR", tmp_.path());
  }
  const Result r = RunProgram(args, options);
  EXPECT_GE(r.status, 0) << Show(r);
  EXPECT_LT(r.status, 128) << "ended by a signal\n" << Show(r);
  return r;
}

std::string Show(const Result& result) {
  // Limits each text to its first 4096 bytes and adds the full size, so a huge output does not
  // flood the test log.
  const auto cut = [](const std::string& stream) {
    constexpr std::size_t kShown = 4096;
    if (stream.size() <= kShown) return stream;
    return stream.substr(0, kShown) + "... (" + std::to_string(stream.size()) + " bytes)";
  };
  std::ostringstream s;
  s << "command: " << cut(result.command) << "\nstatus: " << result.status << "\n--- stdout ---\n"
    << cut(result.out) << "\n--- stderr ---\n"
    << cut(result.err) << "\n---";
  return s.str();
}

void ExpectRun(const Result& r, int status, const std::string& out, const std::string& err,
               const std::string& context) {
  const std::string shown = (context.empty() ? "" : context + "\n") + Show(r);
  // These expectations do not stop the test, so one failing run shows all its differences
  // together.
  EXPECT_EQ(r.status, status) << shown;
  EXPECT_EQ(r.out, out) << shown;
  EXPECT_EQ(r.err, err) << shown;
}

void ExpectVersionRun(const Result& r, const std::string& before, const std::string& context) {
  const std::string shown = (context.empty() ? "" : context + "\n") + Show(r);
  EXPECT_EQ(r.status, 0) << shown;
  EXPECT_EQ(r.out.substr(0, before.size()), before) << shown;
  // substr throws when the start lies past the end, so the start is limited: with 4 bytes of
  // output and a prefix of 10, it becomes 4 and an empty text is checked.
  EXPECT_TRUE(IsVersionText(r.out.substr(std::min(before.size(), r.out.size())))) << shown;
  EXPECT_EQ(r.err, "") << shown;
}

std::vector<WriteFailureCase> WriteFailures(const std::string& report) {
  RunOptions full_err;
  // The Linux device /dev/full opens normally but fails writes with ENOSPC, like a full disk.
  full_err.stderr_path = "/dev/full";
  RunOptions full_both = full_err;
  full_both.stdout_path = "/dev/full";
  RunOptions gone_reader;
  gone_reader.stdout_closed_pipe = true;
  RunOptions closed_out;
  closed_out.close_stdout = true;
  RunOptions closed_err;
  closed_err.close_stderr = true;
  // Neither report can be written: the failure leaves the facility.
  return {
      {"full standard error", full_err, 70, ""},
      {"both full", full_both, 70, ""},
      {"reader of standard output gone", gone_reader, 1, report},
      {"standard output closed", closed_out, 1, report},
      // Only the help text is left.
      {"standard error closed", closed_err, 1, "", HelpText()},
  };
}

std::string HelpText(const std::string& command) {
  return jwtmint::test_texts::UnlimitedHelp(kEol, command);
}

bool IsVersionText(const std::string& out) {
  // Compiled once. regex_match must cover the whole text, so extra characters or a hash that is
  // not 40 lowercase hex digits fail.
  static const std::regex version("1\\.0\\.0-beta\\+[0-9a-f]{40}");
  return out.ends_with(kEol) && std::regex_match(out.substr(0, out.size() - kEol.size()), version);
}

std::string Lines(const std::vector<std::string>& lines) {
  return jwtmint::test_texts::Lines(lines, kEol);
}

// Puts one more line end after the joined lines.
std::string Report(const std::vector<std::string>& lines) { return Lines(lines) + kEol; }

std::string Unrecognized(const std::string& argument) {
  return "Unrecognized command or argument '" + argument + "'.";
}

std::string Suggestions(const std::string& argument, const std::vector<std::string>& aliases) {
  std::vector<std::string> lines = {"'" + argument +
                                    "' was not matched. Did you mean one of the following?"};
  lines.insert(lines.end(), aliases.begin(), aliases.end());
  return Lines(lines);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  // With the error code, a missing folder gives an empty list instead of an exception. The names
  // are sorted afterwards because directory order is unspecified.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> FilesUnder(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  // Links to directories are not followed, but is_regular_file follows links, so a link to a
  // regular file is listed. An error while advancing ends the walk with the files found so far.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (error) break;
    if (it->is_regular_file(error)) files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string MarkerFolder(const std::string& tmp) {
  return tmp + "/completion-registration-" + std::to_string(::geteuid());
}

mode_t Mode(const std::string& path) {
  struct stat info {};
  // lstat describes a link itself and not its target. A result of 0 can mean a missing path as
  // well as a file without permission bits.
  if (::lstat(path.c_str(), &info) != 0) return 0;
  // Drops the file type and keeps permissions with the setuid, setgid and sticky bits: 0100600
  // becomes 0600.
  return info.st_mode & 07777;
}

std::string PlantTool(const std::string& folder, const std::string& name,
                      const std::string& script) {
  const std::string path = folder + "/" + name;
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << script;
    // Flushing here brings a write error to light; the destructor would swallow it. The block then
    // closes the file, since Linux refuses to execute a file that is still open for writing.
    if (!file.flush()) throw std::runtime_error("harness: cannot write " + path);
  }
  if (::chmod(path.c_str(), 0755) != 0) Fail("chmod " + path);
  return path;
}

// Expects text in the form of Linux's /proc status files. The masks are hexadecimal with signal n
// at bit n-1, so an ignored SIGPIPE (13) shows as 1000. If either line is absent, also because the
// file is unreadable, the result is nullopt.
std::optional<SignalMasks> ReadSignalMasks(const std::string& path) {
  const std::string text = ReadFile(path);
  std::smatch blocked, ignored;
  if (!std::regex_search(text, blocked, std::regex("SigBlk:\\s*([0-9a-f]+)")) ||
      !std::regex_search(text, ignored, std::regex("SigIgn:\\s*([0-9a-f]+)"))) {
    return std::nullopt;
  }
  return SignalMasks{std::stoull(blocked[1], nullptr, 16), std::stoull(ignored[1], nullptr, 16)};
}

std::string Base64(const std::string& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Reads past the end as zero, which fills up the last group of three.
  const auto byte = [&](std::size_t i) -> unsigned {
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u;
  };
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes become four 6-bit indexes. For "M", v is 0x4D0000, the first two indexes are 19
    // and 16, and left is 1, so the result is "TQ==".
    const unsigned v = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
    const std::size_t left = bytes.size() - i;
    out += alphabet[v >> 18];
    out += alphabet[(v >> 12) & 63];
    out += left > 1 ? alphabet[(v >> 6) & 63] : '=';
    out += left > 2 ? alphabet[v & 63] : '=';
  }
  return out;
}

std::string KeyBytes(std::size_t n) {
  std::string bytes(n, '\0');
  // A repeatable pattern that starts 11, 48, 85. As 37 is odd, all 256 byte values occur before it
  // repeats, including zero and bytes that are not valid text.
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 37 + 11) & 0xFF);
  return bytes;
}

std::string KeyText(std::size_t n) { return Base64(KeyBytes(n)); }

// Takes the unpadded form used in tokens, so '=' is rejected like other foreign characters. Errors
// come back as marker text, which then shows up in a failed comparison.
std::string Base64UrlDecode(const std::string& part) {
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : part) {
    int v;
    if (c >= 'A' && c <= 'Z')
      v = c - 'A';
    else if (c >= 'a' && c <= 'z')
      v = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      v = c - '0' + 52;
    else if (c == '-')
      v = 62;
    else if (c == '_')
      v = 63;
    else
      return "<invalid base64url>";
    // At most 12 bits are pending, so older bits shifted out of the top do no harm. For "TQ" the
    // buffer is 1232 with 12 bits; shifting by 4 gives 77, "M", and the 4 left over are dropped.
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

std::vector<std::string> TokenParts(const std::string& token) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = token.find('.', start);
    parts.push_back(
        token.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  // Anything but exactly three parts gives an empty list, but the parts themselves may be empty:
  // "a..b" is accepted.
  if (parts.size() != 3) return {};
  return parts;
}

std::string Payload(const Result& r) {
  if (!r.out.ends_with(kEol)) return "<no line end>";
  const std::vector<std::string> parts = TokenParts(r.out.substr(0, r.out.size() - kEol.size()));
  if (parts.empty()) return "<no token>";
  // Decodes the middle part without looking at the signature; VerifyWithPyJwt does that check.
  return Base64UrlDecode(parts[1]);
}

std::string StringMember(const std::string& payload, const std::string& name) {
  // A plain text search, not a JSON parser: it finds the first match at any depth and requires the
  // form without spaces around the colon.
  const std::string head = "\"" + name + "\":\"";
  const std::size_t at = payload.find(head);
  if (at == std::string::npos) return "<no " + name + ">";
  const std::size_t start = at + head.size();
  // The scan skips two characters at a backslash, so an escaped quote does not end the value.
  // Escapes are returned undecoded: x\"y keeps its backslash.
  std::size_t end = start;
  while (end < payload.size() && payload[end] != '"') end += payload[end] == '\\' ? 2u : 1u;
  return payload.substr(start, end - start);
}

std::string VerifyWithPyJwt(const std::string& token, const std::string& key_bytes,
                            const std::string& header_alg) {
  // Debian's interpreter sees Debian's python3-jwt; a python3 earlier on
  // PATH may not.
  static const char* script = R"PY(
import json, sys, jwt
from jwt import api_jws
from jwt.algorithms import HMACAlgorithm
token, alg = sys.argv[1], sys.argv[2]
key = sys.stdin.buffer.read()
hashes = {"256": HMACAlgorithm.SHA256, "384": HMACAlgorithm.SHA384, "512": HMACAlgorithm.SHA512}
api = jwt.PyJWT()
# Newer releases give each PyJWT its own PyJWS; older ones share one.
jws = getattr(api, "_jws", None) or api_jws._jws_global_obj
if alg not in jws._algorithms:
    jws.register_algorithm(alg, HMACAlgorithm(hashes[alg[-3:]]))
try:
    claims = api.decode(token, key, algorithms=[alg],
                        options={"verify_aud": False, "verify_iss": False})
except Exception as e:
    print("ERROR: %s: %s" % (type(e).__name__, e))
    sys.exit(0)
print(json.dumps(claims, sort_keys=True, ensure_ascii=False))
)PY";
  RunOptions options;
  // The key goes through standard input because an argument cannot hold a zero byte.
  options.input = key_bytes;
  // A rejected token is a normal outcome: the script prints an ERROR line and exits with 0.
  // Another status means that Python itself failed, for example because the jwt module is missing.
  const Result r = RunCommand({"/usr/bin/python3", "-c", script, token, header_alg}, options);
  if (r.status != 0) return "ERROR: python3 failed: " + r.err;
  std::string out = r.out;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

}  // namespace e2e
