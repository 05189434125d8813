#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/environment.hpp"
#include "platform/failure.hpp"
#include "platform/paths.hpp"
#include "platform/system_posix.hpp"
#include "platform/temp.hpp"

namespace jwtmint::platform {
namespace {

using posix::SystemMessage;

[[noreturn]] void Refuse(const Text& path, TextView reason) {
  throw IoFailure(u"Cannot use the folder '" + ShownPath(path) + u"': " + Text(reason));
}

// The path as bytes, or nothing when it cannot name a file.
bool ToNative(const Text& path, std::string& native) {
  native = posix::PathBytes(path);
  return !native.empty() && native.find('\0') == std::string::npos;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno != EINTR) {
      return false;
    }
  }
  return true;
}

}  // namespace

Text TemporaryFolder() {
  Text folder = GetPathVariable(u"TMPDIR").value_or(Text());
  while (folder.size() > 1 && folder.back() == u'/') folder.pop_back();
  if (folder.empty()) return u"/tmp";
  return folder;
}

Text UserTag() { return ToText(static_cast<long long>(::geteuid())); }

Text JoinPath(const Text& folder, const Text& name) {
  if (!folder.empty() && folder.back() == u'/') return folder + PathFromText(name);
  return folder + u"/" + PathFromText(name);
}

bool PathExists(const Text& path) {
  std::string native;
  struct stat info {};
  return ToNative(path, native) && ::lstat(native.c_str(), &info) == 0;
}

void CreatePrivateFolder(const Text& path) {
  std::string native;
  if (!ToNative(path, native)) {
    throw IoFailure(u"Cannot create the folder '" + ShownPath(path) + u"': " +
                    SystemMessage(ENOENT));
  }
  if (::mkdir(native.c_str(), 0700) != 0 && errno != EEXIST) {
    throw IoFailure(u"Cannot create the folder '" + ShownPath(path) + u"': " +
                    SystemMessage(errno));
  }
  struct stat info {};
  if (::lstat(native.c_str(), &info) != 0) Refuse(path, SystemMessage(errno));
  if (S_ISLNK(info.st_mode)) Refuse(path, u"it is a symbolic link.");
  if (!S_ISDIR(info.st_mode)) Refuse(path, u"it is not a folder.");
  if (info.st_uid != ::geteuid()) Refuse(path, u"it belongs to another user.");
}

bool WriteNewPrivateFile(const Text& folder, const Text& name, std::string_view bytes) {
  std::string native_folder;
  std::string native_name;
  if (!ToNative(folder, native_folder) || !ToNative(PathFromText(name), native_name) ||
      native_name.find('/') != std::string::npos || native_name == "." || native_name == "..") {
    return false;
  }
  const int dir = ::open(native_folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return false;
  struct stat info {};
  if (::fstat(dir, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
    ::close(dir);
    return false;
  }
  int fd = -1;
  do {
    fd = ::openat(dir, native_name.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    ::close(dir);
    return false;
  }
  bool written = WriteAll(fd, bytes);
  if (::close(fd) != 0) written = false;
  if (!written) ::unlinkat(dir, native_name.c_str(), 0);
  ::close(dir);
  return written;
}

}  // namespace jwtmint::platform
