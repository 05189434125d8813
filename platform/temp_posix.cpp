#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "platform/environment.hpp"
#include "platform/messages.hpp"
#include "platform/path.hpp"
#include "platform/system_posix.hpp"
#include "platform/temp.hpp"
#include "platform/write_posix.hpp"

namespace jwtmint::platform {
namespace {

using posix::SystemMessage;
using posix::ToNative;

[[noreturn]] void Refuse(const Text& path, TextView reason) {
  throw messages::CannotUseFolder(path, reason);
}

// The folder that the variable names, as a path text without trailing
// separators; empty when it is unset or empty.
Text FolderVariable(const Text& name) {
  Text folder = GetPathVariable(name).value_or(Text());
  while (folder.size() > 1 && folder.back() == u'/') folder.pop_back();
  return folder;
}

// $XDG_RUNTIME_DIR when it may stand in for an unset TMPDIR: an absolute
// path to a real folder (not a link) of the user's own that no one else may
// use (no group or other permission bits). In "/tmp", the fallback, any
// other user can take the marker folder's name first.
std::optional<Text> PrivateRuntimeFolder() {
  const Text folder = FolderVariable(u"XDG_RUNTIME_DIR");
  std::string native;
  struct stat info {};
  if (!folder.starts_with(u'/') || !ToNative(folder, native) ||
      ::lstat(native.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
      (info.st_mode & 077) != 0) {
    return std::nullopt;
  }
  return folder;
}

// Takes the permissions of group and others away from the user's own
// folder, through a descriptor opened without following a link.
void KeepToUser(const Text& path, const std::string& native) {
  const posix::Descriptor folder(
      ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folder.get() < 0) Refuse(path, SystemMessage(errno));
  struct stat info {};
  if (::fstat(folder.get(), &info) != 0) Refuse(path, SystemMessage(errno));
  if (info.st_uid != ::geteuid()) Refuse(path, messages::kOtherUsersFolder);
  if ((info.st_mode & 077) != 0 && ::fchmod(folder.get(), 0700) != 0) {
    Refuse(path, SystemMessage(errno));
  }
}

}  // namespace

Text TemporaryFolder() {
  const Text folder = FolderVariable(u"TMPDIR");
  if (folder.empty()) return PrivateRuntimeFolder().value_or(u"/tmp");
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
  if (!ToNative(path, native)) throw messages::CannotCreateFolder(path, SystemMessage(ENOENT));
  if (::mkdir(native.c_str(), 0700) != 0 && errno != EEXIST) {
    throw messages::CannotCreateFolder(path, SystemMessage(errno));
  }
  struct stat info {};
  if (::lstat(native.c_str(), &info) != 0) Refuse(path, SystemMessage(errno));
  if (S_ISLNK(info.st_mode)) Refuse(path, messages::kFolderIsLink);
  if (!S_ISDIR(info.st_mode)) Refuse(path, messages::kNotAFolder);
  if (info.st_uid != ::geteuid()) Refuse(path, messages::kOtherUsersFolder);
  if ((info.st_mode & 077) != 0) KeepToUser(path, native);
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
  bool written = posix::WriteAll(fd, bytes) == 0;
  if (::close(fd) != 0) written = false;
  if (!written) ::unlinkat(dir, native_name.c_str(), 0);
  ::close(dir);
  return written;
}

}  // namespace jwtmint::platform
