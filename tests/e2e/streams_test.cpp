// Odd streams and limits that a starter may leave the program with: each
// ends in the program's own report and exit code, never in a signal, a hang
// or a cut token.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include "harness.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Expects "Error: " and the system's message for the error as the whole
// of standard error.
void ExpectErrorLine(const Result& r, int error) {
  EXPECT_EQ(r.err, "Error: " + std::string(std::strerror(error)) + kEol) << Show(r);
}

// Expects the unhandled-failure report of a write that failed with the
// error as the whole of standard error.
void ExpectUnhandled(const Result& r, int error) {
  EXPECT_EQ(r.err,
            "Unhandled exception: jwtmint::IoFailure: " + std::string(std::strerror(error)) + kEol)
      << Show(r);
}

// A fake registration tool on PATH that records its signal state, writes a
// line and exits with 0.
struct FakeTool {
  TempDir dir;
  std::string signals = dir.path() + "/signals";

  FakeTool() {
    PlantTool(dir.path(), kTool,
              "#!/bin/sh\ngrep -E '^Sig(Blk|Ign)' /proc/self/status > '" + signals +
                  "'\necho registered\n");
  }
  std::string Path() const { return dir.path() + ":/usr/bin:/bin"; }
};

class Streams : public OwnFolders {
 protected:
  // Expects one whole token on standard output, and returns its payload.
  static std::string ExpectToken(const Result& r) {
    EXPECT_EQ(r.status, 0) << Show(r);
    EXPECT_EQ(r.err, "") << Show(r);
    EXPECT_TRUE(r.out.ends_with(kEol)) << Show(r);
    const std::vector<std::string> parts = TokenParts(r.out.substr(0, r.out.size() - kEol.size()));
    if (parts.size() != 3) {
      ADD_FAILURE() << "no token\n" << Show(r);
      return "";
    }
    EXPECT_EQ(Base64UrlDecode(parts[0]), R"({"alg":"HS512","typ":"JWT"})");
    EXPECT_EQ(parts[2].size(), 86u) << "an HMAC-SHA-512 signature";
    return Base64UrlDecode(parts[1]);
  }
};

TEST_F(Streams, WritesPastTheFileSizeLimitFailWithTheirMessage) {
  if (TargetIsWindows()) {
    GTEST_SKIP() << "past the limit wine's own process ends with SIGXFSZ, which a Windows "
                    "program cannot ignore";
  }
  struct Case {
    std::vector<std::string> args;
    bool unhandled;
  };
  const Case cases[] = {{TokenArgs(), false}, {{"-h"}, true}};
  for (const auto& c : cases) {
    const TempDir tmp;
    RunOptions options;
    options.env["TMPDIR"] = tmp.path();
    options.stdout_path = files_.path() + "/out";
    options.limits[RLIMIT_FSIZE] = 0;
    const Result r = Run(c.args, options);
    EXPECT_EQ(r.status, 1) << Show(r);
    EXPECT_EQ(r.out, "") << Show(r);
    if (c.unhandled) {
      ExpectUnhandled(r, EFBIG);
    } else {
      ExpectErrorLine(r, EFBIG);
    }
    EXPECT_EQ(ReadFile(*options.stdout_path), "");
    // The marker could not be written: none is left, not even an empty one.
    EXPECT_EQ(FilesUnder(tmp.path()), std::vector<std::string>{}) << Show(r);
  }

  // The token on a pipe, which knows no such limit; the marker still fails.
  RunOptions options;
  options.limits[RLIMIT_FSIZE] = 0;
  const std::string payload = ExpectToken(Run(TokenArgs(), options));
  EXPECT_NE(payload.find(R"("sub":"alice")"), std::string::npos) << payload;
  EXPECT_EQ(FilesUnder(tmp_.path()), std::vector<std::string>{});
}

TEST_F(Streams, NonBlockingStreamsTakeLargeOutputWhole) {
  // A token of some megabytes from a subject in a response file.
  const std::string subject(1024 * 1024, 'b');
  const std::string file = files_.Write("sub.rsp", "--sub " + subject + "\n");
  RunOptions options;
  options.nonblocking_output = true;
  const std::string payload = ExpectToken(Run({"@" + file, "--key", KeyText(64)}, options));
  EXPECT_NE(payload.find(R"("sub":")" + subject + "\""), std::string::npos);
  EXPECT_NE(payload.find(R"("iss":")" + subject + "\""), std::string::npos);

  // An error line of a megabyte on standard error.
  const std::string word(1024 * 1024, 'w');
  const std::string words = files_.Write("word.rsp", word + "\n");
  const Result r = Run({"--sub", "alice", "--key", KeyText(64), "@" + words}, options);
  EXPECT_EQ(r.status, 1) << Show(r);
  EXPECT_TRUE(r.err == "Unrecognized command or argument '" + word + "'." + kEol + kEol) << Show(r);
  EXPECT_TRUE(r.out == HelpText()) << Show(r);
}

TEST_F(Streams, StandardOutputOpenForReadingOnlyIsAFailedWrite) {
  if (TargetIsWindows()) {
    GTEST_SKIP() << "wine answers a write to a descriptor open for reading only as one to a "
                    "closed stream (invalid handle); Windows refuses it with access denied";
  }
  RunOptions options;
  options.stdout_read_only = true;
  const Result token = Run(TokenArgs(), options);
  EXPECT_EQ(token.status, 1) << Show(token);
  EXPECT_EQ(token.out, "") << Show(token);
  ExpectErrorLine(token, EBADF);

  const Result help = Run({"-h"}, options);
  EXPECT_EQ(help.status, 1) << Show(help);
  EXPECT_EQ(help.out, "") << Show(help);
  ExpectUnhandled(help, EBADF);
}

TEST_F(Streams, ResponseFilesAreReadWithASmallStack) {
  const FakeTool tool;  // the registration tool starts too
  const std::string file = files_.Write("args.rsp", "--sub alice\n--aud small\n");
  RunOptions options;
  options.env["PATH"] = tool.Path();
  options.limits[RLIMIT_STACK] = 64 * 1024;
  const std::string payload = ExpectToken(Run({"@" + file, "--key", KeyText(64)}, options));
  EXPECT_NE(payload.find(R"("sub":"alice")"), std::string::npos) << payload;
  EXPECT_NE(payload.find(R"("aud":"small")"), std::string::npos) << payload;
  if (!TargetIsWindows()) {
    const std::vector<std::string> markers = FilesUnder(MarkerFolder(tmp_.path()));
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(ReadFile(markers[0]), "exit code: 0" + kEol + "registered\n");
  }
}

TEST_F(Streams, FifoWhoseWriterOpensLate) {
  if (TargetIsWindows()) GTEST_SKIP() << "FIFOs are a POSIX matter";
  const std::string fifo = files_.path() + "/args.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The writer comes once the program waits for it, and gives up after a
  // while, so that a program that has not waited cannot hang the test.
  std::thread writer([&fifo] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int fd = -1;
    while ((fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && errno == ENXIO &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (fd < 0) return;
    const std::string words = "--sub alice\n--aud late\n";
    EXPECT_EQ(::write(fd, words.data(), words.size()), static_cast<ssize_t>(words.size()));
    ::close(fd);
  });
  // A guard, so that a hang shows as a failure instead of stopping the tests.
  RunOptions options;
  options.env["TMPDIR"] = tmp_.path();
  const Result r = RunCommand(
      {"/usr/bin/timeout", "-k", "5", "30", ProgramPath(), "--key", KeyText(64), "@" + fifo},
      options);
  writer.join();
  EXPECT_NE(r.status, 124) << "hung on the FIFO\n" << Show(r);
  const std::string payload = ExpectToken(r);
  EXPECT_NE(payload.find(R"("sub":"alice")"), std::string::npos) << payload;
  EXPECT_NE(payload.find(R"("aud":"late")"), std::string::npos) << payload;
}

TEST_F(Streams, ToolStatusIsSeenWithSigchldIgnored) {
  if (TargetIsWindows()) {
    GTEST_SKIP() << "a Windows program has no SIGCHLD, and keeps its marker where TMP points";
  }
  const FakeTool tool;
  RunOptions options;
  options.env["PATH"] = tool.Path();
  // Ignored by the starter: the tool still starts with each at its default.
  options.ignored_signals = {SIGCHLD, SIGPIPE, SIGXFSZ};
  ExpectVersionRun(Run({"--version"}, options));

  const std::vector<std::string> markers = FilesUnder(MarkerFolder(tmp_.path()));
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(ReadFile(markers[0]), "exit code: 0" + kEol + "registered\n");

  const std::optional<SignalMasks> signals = ReadSignalMasks(tool.signals);
  ASSERT_TRUE(signals) << ReadFile(tool.signals);
  EXPECT_EQ(signals->blocked, 0u);
  for (const int number : options.ignored_signals) {
    EXPECT_EQ(signals->ignored & (1ULL << (number - 1)), 0u)
        << "signal " << number << " ignored in the tool";
  }
}

}  // namespace
}  // namespace e2e
