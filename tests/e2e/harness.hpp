// Runs the built program as a user would and captures what it writes.
//
// The program is JWTMINT_BIN from the environment, else the one this build
// made; JWTMINT_LAUNCHER, when set, is a command that starts it (such as an
// emulator). Every run gets a cleaned environment with TMPDIR in a folder of
// the test's own (launched runs keep the harness's TMPDIR), standard input
// from /dev/null unless given, and its standard output on a pipe, or on a
// pseudo-terminal of a set size.
#pragma once

#include <sys/resource.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Terminal {
  unsigned short columns = 80;
  unsigned short rows = 24;
};

struct RunOptions {
  std::map<std::string, std::string> env;  // added to or replacing the clean environment
  std::vector<std::string> unset;          // removed from it
  std::optional<std::string> cwd;
  std::optional<std::string> input;        // standard input; /dev/null when absent
  std::optional<std::string> argv0;        // element 0 as the program sees it (not
                                           // under a launcher, which sets it itself)
  std::optional<std::string> program;      // another program file to start
  std::optional<Terminal> terminal;        // standard output on a pseudo-terminal
  std::optional<std::string> stdout_path;  // standard output to this file
  std::optional<std::string> stderr_path;  // standard error to this file
  bool close_stdout = false;
  bool close_stderr = false;
  bool stdout_closed_pipe = false;  // a pipe whose reader has gone
  // The state a starter may leave the program in.
  bool stdout_read_only = false;     // standard output open for reading only (/dev/null)
  bool nonblocking_output = false;   // standard output and standard error set O_NONBLOCK
  std::vector<int> ignored_signals;  // signals it starts with ignored
  std::map<int, rlim_t> limits;      // soft resource limits (RLIMIT_*), set just before it starts
};

struct Result {
  std::string out;
  std::string err;
  int status = -1;  // the exit status, or 128 + signal
  std::string command;
};

// A fresh folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string Write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

std::string ProgramPath();
const std::string& SourceDir();

// The program under test is a Windows program (a ".exe", run by the
// launcher). Cases that cannot hold there skip with GTEST_SKIP.
bool TargetIsWindows();

// The line end the program under test writes: "\r\n" for a Windows program,
// "\n" otherwise.
inline const std::string kEol = TargetIsWindows() ? "\r\n" : "\n";

// Runs the program with the arguments. Each run has its own TMPDIR unless
// the options give one.
Result RunProgram(const std::vector<std::string>& args, const RunOptions& options = {});

// Runs any command (no launcher), for verifiers and tools.
Result RunCommand(const std::vector<std::string>& argv, const RunOptions& options = {});

// Command, status, stdout and stderr as blocks, for failure messages.
std::string Show(const Result& result);

// Runs without arguments whose reports cannot all be written: standard
// error full, both full, standard output's reader gone, standard output
// closed, standard error closed; each with the status and standard error it
// ends with, given the error report such a run writes.
struct WriteFailureCase {
  const char* name;
  RunOptions options;
  int status;
  std::string err;
};
std::vector<WriteFailureCase> WriteFailures(const std::string& report);

// The help text of the program as redirected output shows it.
std::string HelpText();

// Base64 of bytes, and a key text of n bytes with a fixed pattern.
std::string Base64(const std::string& bytes);
std::string KeyBytes(std::size_t n);
std::string KeyText(std::size_t n);

// Base64url decoding of a token part.
std::string Base64UrlDecode(const std::string& part);

// Splits a token at its two full stops; empty when it has another form.
std::vector<std::string> TokenParts(const std::string& token);

// Verifies the token with python3-jwt under the key bytes and the algorithm
// names it may use, returning the decoded payload as JSON text with sorted
// keys, or "ERROR: ..." when it does not verify.
std::string VerifyWithPyJwt(const std::string& token, const std::string& key_bytes,
                            const std::string& header_alg);

}  // namespace e2e
