// The harness itself: what a started program finds open, input and output
// of megabytes at once, and runs the harness cannot start or wait for.
#include "harness.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <stdexcept>

namespace e2e {
namespace {

// Lists the descriptors open in the tool itself, as "0 1 2", into the file
// its first argument names (its standard output may be gone).
const char kListDescriptors[] = R"PY(
import os, sys
fds = []
for name in os.listdir("/proc/self/fd"):
    try:
        os.fstat(int(name))  # not the listing's own, closed by now
    except OSError:
        continue
    fds.append(int(name))
with open(sys.argv[1], "w") as f:
    f.write(" ".join(str(fd) for fd in sorted(fds)))
)PY";

TEST(Harness, AStartedProgramHasTheStandardDescriptorsAlone) {
  // Descriptors of the test's own, open across exec, must not reach it.
  const int plain = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(plain, 0);
  const int copy = ::dup(plain);
  ASSERT_GE(copy, 0);
  const TempDir dir;
  struct Case {
    const char* name;
    RunOptions options;
    std::string open;
  };
  std::vector<Case> cases = {{"pipes", {}, "0 1 2"}};
  const auto add = [&](const char* name, std::string open, auto change) {
    RunOptions options;
    change(options);
    cases.push_back({name, options, std::move(open)});
  };
  add("input", "0 1 2", [](RunOptions& o) { o.input = "some input"; });
  add("terminal", "0 1 2", [](RunOptions& o) { o.terminal = Terminal{}; });
  add("files", "0 1 2", [&](RunOptions& o) {
    o.stdout_path = dir.path() + "/out";
    o.stderr_path = dir.path() + "/err";
  });
  add("standard output closed", "0 2", [](RunOptions& o) { o.close_stdout = true; });
  add("standard error closed", "0 1", [](RunOptions& o) { o.close_stderr = true; });
  add("both closed, error to a file", "0 2", [&](RunOptions& o) {
    o.close_stdout = true;
    o.stderr_path = dir.path() + "/err";
  });
  add("reader gone", "0 1 2", [](RunOptions& o) { o.stdout_closed_pipe = true; });
  add("read-only output", "0 1 2", [](RunOptions& o) { o.stdout_read_only = true; });
  add("non-blocking", "0 1 2", [](RunOptions& o) { o.nonblocking_output = true; });
  for (const auto& c : cases) {
    const std::string listed = dir.path() + "/listed";
    const Result r = RunCommand({"/usr/bin/python3", "-c", kListDescriptors, listed}, c.options);
    EXPECT_EQ(r.status, 0) << c.name << "\n" << Show(r);
    EXPECT_EQ(ReadFile(listed), c.open) << c.name;
  }
  ::close(copy);
  ::close(plain);
}

TEST(Harness, InputIsWrittenWhileOutputIsRead) {
  // cat writes as it reads: with either side taken alone the pipes fill up.
  std::string input(12 << 20, '\0');
  for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<char>('a' + i % 26);
  RunOptions options;
  options.input = input;
  const Result r = RunCommand({"/usr/bin/timeout", "60", "/bin/cat"}, options);
  EXPECT_EQ(r.status, 0) << Show(r);
  EXPECT_TRUE(r.out == input) << Show(r);
  EXPECT_EQ(r.err, "") << Show(r);

  // Both streams at once.
  const Result both =
      RunCommand({"/usr/bin/timeout", "60", "/usr/bin/python3", "-c",
                  "import sys\nfor chunk in iter(lambda: sys.stdin.buffer.read(4096), b''):\n"
                  "    sys.stdout.buffer.write(chunk); sys.stderr.buffer.write(chunk)"},
                 options);
  EXPECT_EQ(both.status, 0) << Show(both);
  EXPECT_TRUE(both.out == input) << Show(both);
  EXPECT_TRUE(both.err == input) << Show(both);
}

TEST(Harness, InputThatIsNotReadIsLeft) {
  RunOptions options;
  options.input = std::string(4 << 20, 'x');
  ExpectRun(RunCommand({"/bin/sh", "-c", "echo done"}, options), 0, "done\n", "");
}

TEST(Harness, ProgramsOfMegabytesOfInputAndOutput) {
  if (TargetIsWindows()) GTEST_SKIP() << "a Windows program has no /dev/stdin";
  // The response file is standard input; the token holds its subject twice.
  const std::string subject(4 << 20, 's');
  RunOptions options;
  options.input = "--sub " + subject + "\n";
  const Result r = RunProgram({"@/dev/stdin", "--key", KeyText(64)}, options);
  EXPECT_EQ(r.status, 0) << Show(r);
  EXPECT_EQ(r.err, "") << Show(r);
  const std::string payload = Payload(r);
  EXPECT_TRUE(StringMember(payload, "sub") == subject) << Show(r);
  EXPECT_TRUE(StringMember(payload, "iss") == subject) << Show(r);
}

TEST(Harness, ARunThatCannotStartFailsTheTest) {
  EXPECT_THROW(RunCommand({"/nonexistent/program"}), std::runtime_error);
  RunOptions options;
  options.cwd = "/nonexistent/folder";
  EXPECT_THROW(RunCommand({"/bin/true"}, options), std::runtime_error);
}

TEST(Harness, AWaitThatFailsFailsTheTest) {
  // With SIGCHLD ignored, the system reaps the child itself, and waiting
  // for it fails.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &previous), 0);
  EXPECT_THROW(RunCommand({"/bin/true"}), std::runtime_error);
  ASSERT_EQ(::sigaction(SIGCHLD, &previous, nullptr), 0);
  ExpectRun(RunCommand({"/bin/true"}), 0, "", "");
}

}  // namespace
}  // namespace e2e
