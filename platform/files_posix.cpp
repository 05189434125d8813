#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.hpp"
#include "platform/system_posix.hpp"

namespace jwtmint::platform {
namespace {

FileContents FailedWith(int error) {
  FileContents result;
  result.status = (error == ENOENT || error == ENOTDIR) ? ReadStatus::NotFound : ReadStatus::Failed;
  result.message = posix::SystemMessage(error);
  return result;
}

}  // namespace

FileContents ReadWholeFile(const Text& path) {
  std::string name;
  if (!posix::ToNative(path, name)) return FailedWith(ENOENT);
  int fd = -1;
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return FailedWith(errno);
  const posix::Descriptor file(fd);

  struct stat info {};
  if (::fstat(fd, &info) != 0) return FailedWith(errno);
  if (S_ISDIR(info.st_mode)) return FailedWith(EISDIR);

  FileContents result;
  result.identity = std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
    result.bytes.reserve(static_cast<std::size_t>(info.st_size));
  }
  const int error = posix::ReadToEnd(fd, result.bytes);
  if (error != 0) return FailedWith(error);
  result.status = ReadStatus::Ok;
  return result;
}

}  // namespace jwtmint::platform
