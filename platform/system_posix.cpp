#include "platform/system_posix.hpp"

#include <unistd.h>

#include <cerrno>
#include <memory>

namespace jwtmint::platform::posix {

int ReadToEnd(int fd, std::string& bytes) {
  constexpr std::size_t kBlock = 65536;
  // Off the stack, which may be small.
  const auto buffer = std::make_unique_for_overwrite<char[]>(kBlock);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.get(), kBlock);
    if (n > 0) {
      bytes.append(buffer.get(), static_cast<std::size_t>(n));
    } else if (n == 0) {
      return 0;
    } else if (errno != EINTR) {
      return errno;
    }
  }
}

}  // namespace jwtmint::platform::posix
