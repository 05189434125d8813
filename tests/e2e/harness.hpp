// Runs the built program as a user would and captures what it writes.
//
// The program is JWTMINT_BIN from the environment, else the one this build
// made; JWTMINT_LAUNCHER, when set, is a command that starts it (such as an
// emulator). Every run gets a cleaned environment with TMPDIR in a folder of
// the test's own (launched runs keep the harness's TMPDIR), standard input
// from /dev/null unless given, and its standard output on a pipe, or on a
// pseudo-terminal of a set size. It starts with descriptors 0, 1 and 2 alone
// open. Input is written while output is read; a run the harness cannot
// start, feed, read or wait for throws, which fails the test.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <cstdint>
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

// Command, status, stdout and stderr as blocks, for failure messages; a
// stream of more than a few kilobytes is cut.
std::string Show(const Result& result);

// Expects the whole of a run: its exit status, standard output and standard
// error, byte for byte.
void ExpectRun(const Result& r, int status, const std::string& out, const std::string& err,
               const std::string& context = "");

// Expects a run that ended with 0 after writing the version text, after
// what comes before it, and nothing on standard error.
void ExpectVersionRun(const Result& r, const std::string& before = "",
                      const std::string& context = "");

// Runs without arguments whose reports cannot all be written: standard
// error full, both full, standard output's reader gone, standard output
// closed, standard error closed; each with the status, standard error and
// standard output it ends with, given the error report such a run writes.
struct WriteFailureCase {
  const char* name;
  RunOptions options;
  int status;
  std::string err;
  std::string out = {};
};
std::vector<WriteFailureCase> WriteFailures(const std::string& report);

// The fixed texts of the program's output for the command named "jwtmint"
// unless another name is given, with the program's line end.
//
// The help text as redirected output shows it.
std::string HelpText(const std::string& command = "jwtmint");
// Whether the text is the version text: "1.0.0-beta+" and the 40 lower-case
// hexadecimal digits of the revision, as exactly one line.
bool IsVersionText(const std::string& out);
// The lines, each with the line end.
std::string Lines(const std::vector<std::string>& lines);
// The error report: its lines, then an empty line.
std::string Report(const std::vector<std::string>& lines);
// An error line of the report, without its line end.
std::string Unrecognized(const std::string& argument);
inline const std::string kSubRequired = "Option '--sub' is required.";
inline const std::string kKeyRequired = "Option '--key' is required.";
// A typo suggestion for an argument that matched nothing.
std::string Suggestions(const std::string& argument, const std::vector<std::string>& aliases);
// The defaulted options that close a "[parse]" diagram.
inline const std::string kDefaults = " *[ --expiry <5> ] *[ --aud <Kelvane> ] *[ --alg <HS512> ]";

// Files and folders.
std::string ReadFile(const std::string& path);
// The names in a folder, sorted; none when it cannot be read.
std::vector<std::string> Names(const std::string& folder);
// The regular files under a folder, as paths, sorted.
std::vector<std::string> FilesUnder(const std::string& folder);
// The folder of the completion markers of this user in a temporary folder.
std::string MarkerFolder(const std::string& tmp);
// The permission bits of a path (not followed when a link), 0 when missing.
mode_t Mode(const std::string& path);

// The registration tool's file name on POSIX.
inline const std::string kTool = "completion-register";

// A program file of the test's own: the script written into the folder
// under the name, executable.
std::string PlantTool(const std::string& folder, const std::string& name,
                      const std::string& script);

// The blocked and ignored signal masks that a tool recorded with
// `grep -E '^Sig(Blk|Ign)' /proc/self/status > FILE`; nullopt when the file
// holds neither.
struct SignalMasks {
  std::uint64_t blocked = 0;
  std::uint64_t ignored = 0;
};
std::optional<SignalMasks> ReadSignalMasks(const std::string& path);

// Base64 of bytes, and a key text of n bytes with a fixed pattern.
std::string Base64(const std::string& bytes);
std::string KeyBytes(std::size_t n);
std::string KeyText(std::size_t n);

// Base64url decoding of a token part.
std::string Base64UrlDecode(const std::string& part);

// Splits a token at its two full stops; empty when it has another form.
std::vector<std::string> TokenParts(const std::string& token);

// The decoded payload of the token that a run printed as its one line, or a
// text in angle brackets that tells why there is none.
std::string Payload(const Result& r);
// The contents of a string member of a payload, as written; "<no NAME>"
// when it has none.
std::string StringMember(const std::string& payload, const std::string& name);

// Verifies the token with python3-jwt under the key bytes and the algorithm
// names it may use, returning the decoded payload as JSON text with sorted
// keys, or "ERROR: ..." when it does not verify.
std::string VerifyWithPyJwt(const std::string& token, const std::string& key_bytes,
                            const std::string& header_alg);

// A test with a folder of its own, in which its runs start.
class InFolder : public ::testing::Test {
 protected:
  Result Run(const std::vector<std::string>& args, RunOptions options = {}) const {
    options.cwd = dir_.path();
    return RunProgram(args, options);
  }
  TempDir dir_;
};

// A test whose runs share a temporary folder of its own (a Windows program
// keeps the emulator's instead, as it takes its own from TMP) and a folder
// for the test's own files; each run must end by itself, not by a signal.
class OwnFolders : public ::testing::Test {
 protected:
  // A TMPDIR in the options replaces the fixture's own.
  Result Run(const std::vector<std::string>& args, RunOptions options = {}) const;
  static std::vector<std::string> TokenArgs(const std::string& sub = "alice") {
    return {"--sub", sub, "--key", KeyText(64)};
  }
  TempDir tmp_;    // the program's temporary folder
  TempDir files_;  // the test's own files
};

}  // namespace e2e
