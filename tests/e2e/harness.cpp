#include "harness.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifndef JWTMINT_BINARY
#define JWTMINT_BINARY "jwtmint"
#endif
#ifndef JWTMINT_SOURCE_DIR
#define JWTMINT_SOURCE_DIR "."
#endif

namespace e2e {
namespace {

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "'";
}

std::vector<std::string> SplitWords(const std::string& s) {
  std::vector<std::string> words;
  std::istringstream in(s);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

void ReadAll(int out_fd, int err_fd, std::string& out, std::string& err) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  int open = (out_fd >= 0) + (err_fd >= 0);
  if (out_fd < 0) fds[0].fd = -1;
  if (err_fd < 0) fds[1].fd = -1;
  char buffer[65536];
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? out : err).append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // EIO on a pseudo-terminal master means the last writer has gone.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

Result Start(std::vector<std::string> argv, const RunOptions& options, bool own_tmp) {
  Result result;
  std::optional<TempDir> tmp;
  std::map<std::string, std::string> env = {
      {"PATH", "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"},
      {"LANG", "C.UTF-8"},
      {"LC_ALL", "C.UTF-8"},
  };
  for (const char* name : {"HOME", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "WINEPREFIX",
                           "WINEDEBUG", "WINEDLLOVERRIDES", "PYTHONPATH"}) {
    if (const char* v = std::getenv(name)) env[name] = v;
  }
  if (own_tmp) {
    tmp.emplace();
    env["TMPDIR"] = tmp->path();
  }
  for (const auto& [k, v] : options.env) env[k] = v;
  for (const auto& k : options.unset) env.erase(k);

  for (const auto& a : argv) result.command += Quote(a) + " ";

  int out_pipe[2] = {-1, -1}, err_pipe[2], in_pipe[2] = {-1, -1};
  int master = -1, slave = -1;
  if (options.terminal) {
    winsize size{};
    size.ws_col = options.terminal->columns;
    size.ws_row = options.terminal->rows;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0)
      throw std::runtime_error("openpty");
    termios mode{};
    ::tcgetattr(slave, &mode);
    ::cfmakeraw(&mode);  // bytes pass unchanged
    ::tcsetattr(slave, TCSANOW, &mode);
  } else if (!options.stdout_path && !options.close_stdout) {
    if (::pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  }
  if (::pipe2(err_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  if (options.input && ::pipe2(in_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");

  std::vector<std::string> env_strings;
  for (const auto& [k, v] : env) env_strings.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string file = argv.front();
  if (options.argv0) argv.front() = *options.argv0;
  std::vector<char*> args;
  for (auto& s : argv) args.push_back(s.data());
  args.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::signal(SIGPIPE, SIG_DFL);
    if (options.cwd && ::chdir(options.cwd->c_str()) != 0) ::_exit(126);
    int in = options.input ? in_pipe[0] : ::open("/dev/null", O_RDONLY);
    ::dup2(in, 0);
    if (options.terminal) {
      ::setsid();
      ::ioctl(slave, TIOCSCTTY, 0);
      ::dup2(slave, 1);
    } else if (options.stdout_path) {
      const int fd = ::open(options.stdout_path->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(fd, 1);
    } else if (options.close_stdout) {
      ::close(1);
    } else {
      ::dup2(out_pipe[1], 1);
      if (options.stdout_closed_pipe) ::close(out_pipe[0]);
    }
    if (options.stderr_path) {
      const int fd = ::open(options.stderr_path->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(fd, 2);
    } else if (options.close_stderr) {
      ::close(2);
    } else {
      ::dup2(err_pipe[1], 2);
    }
    if (options.stdout_read_only) ::dup2(::open("/dev/null", O_RDONLY | O_CLOEXEC), 1);
    if (options.nonblocking_output) {
      for (const int fd : {1, 2}) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    for (const int number : options.ignored_signals) ::signal(number, SIG_IGN);
    for (const auto& [resource, soft] : options.limits) {
      rlimit limit{};
      ::getrlimit(resource, &limit);
      limit.rlim_cur = soft;
      if (::setrlimit(resource, &limit) != 0) ::_exit(126);
    }
    ::execve(file.c_str(), args.data(), envp.data());
    ::_exit(127);
  }
  if (slave >= 0) ::close(slave);
  if (out_pipe[1] >= 0) ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  if (options.stdout_closed_pipe && out_pipe[0] >= 0) {
    ::close(out_pipe[0]);
    out_pipe[0] = -1;
  }
  if (options.input) {
    ::close(in_pipe[0]);
    const std::string& data = *options.input;
    std::size_t done = 0;
    while (done < data.size()) {
      const ssize_t n = ::write(in_pipe[1], data.data() + done, data.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(in_pipe[1]);
  }
  ReadAll(options.terminal ? master : out_pipe[0], err_pipe[0], result.out, result.err);
  if (master >= 0) ::close(master);
  if (out_pipe[0] >= 0) ::close(out_pipe[0]);
  ::close(err_pipe[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/jwtmint-test-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  const std::string path = path_ + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string ProgramPath() {
  if (const char* bin = std::getenv("JWTMINT_BIN"); bin && *bin) return bin;
  return JWTMINT_BINARY;
}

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
    return Start(std::move(argv), options, options.env.count("TMPDIR") == 0);
  }
  // Launched runs share the harness's TMPDIR: an emulator such as wine keeps
  // its server there (a new one per folder would start for every run), and a
  // Windows program takes its temporary folder from the emulator instead.
  argv = SplitWords(launcher);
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
  return Start(argv, options, false);
}

std::string Show(const Result& result) {
  std::ostringstream s;
  s << "command: " << result.command << "\nstatus: " << result.status << "\n--- stdout ---\n"
    << result.out << "\n--- stderr ---\n"
    << result.err << "\n---";
  return s.str();
}

std::vector<WriteFailureCase> WriteFailures(const std::string& report) {
  RunOptions full_err;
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
      {"standard error closed", closed_err, 1, ""},
  };
}

std::string HelpText() {
  static const std::string text = RunProgram({"-h"}).out;
  return text;
}

std::string Base64(const std::string& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const auto byte = [&](std::size_t i) -> unsigned {
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u;
  };
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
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
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 37 + 11) & 0xFF);
  return bytes;
}

std::string KeyText(std::size_t n) { return Base64(KeyBytes(n)); }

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
  if (parts.size() != 3) return {};
  return parts;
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
  options.input = key_bytes;
  const Result r = RunCommand({"/usr/bin/python3", "-c", script, token, header_alg}, options);
  if (r.status != 0) return "ERROR: python3 failed: " + r.err;
  std::string out = r.out;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

}  // namespace e2e
