#include <unistd.h>

#include <climits>
#include <csignal>
#include <ctime>
#include <string>

#include "platform/process.hpp"
#include "platform/ticks.hpp"

namespace jwtmint::platform {

void StartProcess(int argc, char** argv) {
  // A write to a pipe whose reader has gone, or past the file-size limit,
  // fails with its error instead of ending the process.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<Text> elements;
  std::vector<Text> paths;
  for (int i = 0; i < argc; ++i) {
    elements.push_back(FromUtf8(argv[i]));
    paths.push_back(FromUtf8Escaping(argv[i]));
  }
  RecordCommandLine(std::move(elements), std::move(paths));
}

Text ProgramFilePath() {
  // Most paths are short: a small buffer first, a larger one when it filled.
  for (std::size_t size = 256; size <= PATH_MAX; size *= 4) {
    std::string buffer(size, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0) break;
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      return FromUtf8Escaping(buffer);
    }
  }
  return CommandLineElement0Path();
}

std::int64_t UtcNowTicks() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return kUnixEpochTicks + static_cast<std::int64_t>(now.tv_sec) * kTicksPerSecond +
         static_cast<std::int64_t>(now.tv_nsec) / 100;
}

void ExitNow(int status) { ::_exit(status); }

}  // namespace jwtmint::platform
