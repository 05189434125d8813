// Helpers shared by the POSIX side of the platform layer.
#pragma once

#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/text.hpp"

namespace jwtmint::platform::posix {

// The system's message for an errno value.
inline Text SystemMessage(int error) { return FromUtf8(std::strerror(error)); }

// The bytes that a path text (platform/path.hpp) stands for.
inline std::string PathBytes(TextView path) { return ToUtf8Unescaping(path); }

// Sets `native` to the path text's bytes; false when they cannot name a
// file (empty, or holding a NUL).
inline bool ToNative(TextView path, std::string& native) {
  native = PathBytes(path);
  return !native.empty() && native.find('\0') == std::string::npos;
}

// Closes the descriptor it holds, if any, when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// Appends what the descriptor gives until its end, trying an interrupted
// read again. Returns 0 at the end, or the errno of the read that failed.
int ReadToEnd(int fd, std::string& bytes);

}  // namespace jwtmint::platform::posix
