#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <sddl.h>

#include <memory>
#include <vector>

#include "platform/messages.hpp"
#include "platform/path.hpp"
#include "platform/system_windows.hpp"
#include "platform/temp.hpp"

namespace jwtmint::platform {
namespace {

using windows::FromWide;
using windows::SystemMessage;
using windows::ToNative;
using windows::ToWide;
using windows::UniqueHandle;

[[noreturn]] void Refuse(const Text& path, TextView reason) {
  throw messages::CannotUseFolder(path, reason);
}

// Deleter for memory that the system allocates and expects back through LocalFree.
struct LocalFreer {
  void operator()(void* p) const { ::LocalFree(p); }
};

// One piece of the process token: the user, or the default owner of what
// the process creates (for an elevated administrator the Administrators
// group).
std::vector<unsigned char> TokenPiece(TOKEN_INFORMATION_CLASS what) {
  HANDLE raw = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
  const UniqueHandle token(raw);
  // The first call has no buffer and only reports the size needed; the second fills a buffer of
  // that size. An empty result means failure.
  DWORD size = 0;
  ::GetTokenInformation(token.Get(), what, nullptr, 0, &size);
  std::vector<unsigned char> piece(size);
  if (size == 0 || !::GetTokenInformation(token.Get(), what, piece.data(), size, &size)) return {};
  return piece;
}

// The SID returned points into `piece`, so the caller's vector must outlive it and stay unchanged.
// Null when the token could not be read.
PSID UserSid(std::vector<unsigned char>& piece) {
  piece = TokenPiece(TokenUser);
  return piece.empty() ? nullptr : reinterpret_cast<TOKEN_USER*>(piece.data())->User.Sid;
}

PSID DefaultOwnerSid(std::vector<unsigned char>& piece) {
  piece = TokenPiece(TokenOwner);
  return piece.empty() ? nullptr : reinterpret_cast<TOKEN_OWNER*>(piece.data())->Owner;
}

// Gives the SID in its "S-1-..." form, or an empty text when the SID is null or cannot be
// converted.
Text SidText(PSID sid) {
  wchar_t* text = nullptr;
  if (sid == nullptr || !::ConvertSidToStringSidW(sid, &text)) return {};
  const std::unique_ptr<wchar_t, LocalFreer> owned(text);
  return FromWide(text, ::wcslen(text));
}

// A descriptor that lets the current user alone in, and keeps inherited
// entries out.
class PrivateSecurity {
 public:
  PrivateSecurity() {
    std::vector<unsigned char> user;
    const Text sid = SidText(UserSid(user));
    if (sid.empty()) return;
    // "D:P" starts an access list protected from inherited entries. Its one entry allows (A) full
    // file access (FA) to the SID, and OICI passes it on to files and folders created inside.
    const std::wstring sddl = L"D:P(A;OICI;FA;;;" + ToWide(sid) + L")";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                                &descriptor, nullptr)) {
      return;
    }
    descriptor_.reset(descriptor);
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = descriptor;
    attributes_.bInheritHandle = FALSE;
  }
  SECURITY_ATTRIBUTES* Get() { return descriptor_ ? &attributes_ : nullptr; }

 private:
  // attributes_ points at the descriptor owned here, so the object must live until the create call
  // that uses Get() has returned.
  std::unique_ptr<void, LocalFreer> descriptor_;
  SECURITY_ATTRIBUTES attributes_{};
};

// The folder's handle, held without sharing deletion so that it can be
// neither removed nor renamed while it is held; never through a link.
UniqueHandle OpenFolder(const std::wstring& path) {
  // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS; FILE_FLAG_OPEN_REPARSE_POINT
  // opens a link itself instead of its target.
  return UniqueHandle(::CreateFileW(
      path.c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

enum class FolderCheck { Ok, Link, NotFolder, OtherOwner, Failed };

// A real folder, not a link or junction, owned by the user or by the
// process's default owner.
FolderCheck CheckFolder(HANDLE folder, DWORD& error) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(folder, &info)) {
    error = ::GetLastError();
    return FolderCheck::Failed;
  }
  // Tested before the folder attribute, because a junction or folder link carries both and would
  // otherwise count as a real folder.
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return FolderCheck::Link;
  if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return FolderCheck::NotFolder;
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  // This function returns its error code directly instead of through GetLastError. `owner` points
  // into `descriptor`, which must therefore stay allocated until the comparisons are done.
  error = ::GetSecurityInfo(folder, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                            nullptr, nullptr, &descriptor);
  if (error != ERROR_SUCCESS) return FolderCheck::Failed;
  const std::unique_ptr<void, LocalFreer> owned(descriptor);
  std::vector<unsigned char> user;
  std::vector<unsigned char> default_owner;
  const PSID user_sid = UserSid(user);
  const PSID owner_sid = DefaultOwnerSid(default_owner);
  // Either SID will do: a folder made by an elevated administrator may belong to the
  // Administrators group rather than to the user. A SID that could not be read matches nothing.
  if ((user_sid != nullptr && ::EqualSid(owner, user_sid)) ||
      (owner_sid != nullptr && ::EqualSid(owner, owner_sid))) {
    return FolderCheck::Ok;
  }
  return FolderCheck::OtherOwner;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile takes a 32-bit count, so long data goes in pieces of at most 1 GiB: 2.5 GiB takes
    // pieces of 1, 1 and 0.5 when each is written whole.
    const DWORD size = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), size, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

Text TemporaryFolder() {
  std::wstring buffer(MAX_PATH + 1, L'\0');
  DWORD n = ::GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
  if (n > buffer.size()) {
    buffer.resize(n);
    n = ::GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
  }
  if (n == 0 || n > buffer.size()) return u"C:\\Windows\\Temp";
  Text folder = FromWide(buffer.data(), n);
  // Keep the separator of a root such as "C:\".
  while (folder.size() > 3 && IsWindowsSeparator(folder.back())) folder.pop_back();
  return folder;
}

Text UserTag() {
  std::vector<unsigned char> user;
  Text sid = SidText(UserSid(user));
  // The fixed tag keeps file names well formed when the SID cannot be read.
  return sid.empty() ? Text(u"user") : sid;
}

Text JoinPath(const Text& folder, const Text& name) {
  if (!folder.empty() && IsWindowsSeparator(folder.back())) return folder + name;
  return folder + u"\\" + name;
}

bool PathExists(const Text& path) {
  std::wstring native;
  return ToNative(path, native) && ::GetFileAttributesW(native.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void CreatePrivateFolder(const Text& path) {
  std::wstring native;
  if (!ToNative(path, native)) {
    throw messages::CannotCreateFolder(path, SystemMessage(ERROR_PATH_NOT_FOUND));
  }
  PrivateSecurity security;
  if (!::CreateDirectoryW(native.c_str(), security.Get())) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_ALREADY_EXISTS) {
      throw messages::CannotCreateFolder(path, SystemMessage(error));
    }
  }
  const UniqueHandle folder = OpenFolder(native);
  if (!folder) Refuse(path, SystemMessage(::GetLastError()));
  DWORD error = 0;
  switch (CheckFolder(folder.Get(), error)) {
    case FolderCheck::Ok:
      return;
    case FolderCheck::Link:
      Refuse(path, messages::kFolderIsLink);
    case FolderCheck::NotFolder:
      Refuse(path, messages::kNotAFolder);
    case FolderCheck::OtherOwner:
      Refuse(path, messages::kOtherUsersFolder);
    case FolderCheck::Failed:
      break;
  }
  Refuse(path, SystemMessage(error));
}

bool WriteNewPrivateFile(const Text& folder, const Text& name, std::string_view bytes) {
  std::wstring native_folder;
  std::wstring native_name;
  // Separators would lead out of the folder, and a colon would name a drive or an alternate data
  // stream.
  if (!ToNative(folder, native_folder) || !ToNative(name, native_name) ||
      native_name.find_first_of(L"\\/:") != std::wstring::npos || native_name == L"." ||
      native_name == L"..") {
    return false;
  }
  // Held until the file is written: the folder stays where it was checked.
  const UniqueHandle held = OpenFolder(native_folder);
  DWORD error = 0;
  if (!held || CheckFolder(held.Get(), error) != FolderCheck::Ok) return false;

  PrivateSecurity security;
  const std::wstring path = ToWide(JoinPath(folder, name));
  // CREATE_NEW fails when the name is already taken. The DELETE right is needed for the removal
  // below, and the share mode of 0 keeps others from opening the file meanwhile.
  const UniqueHandle file(
      ::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, security.Get(), CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file) return false;
  if (WriteAll(file.Get(), bytes)) return true;
  // The mark takes effect when the handle closes. `file` is declared after `held` and so is
  // destroyed first: the partial file goes while the folder is still held.
  FILE_DISPOSITION_INFO remove{};
  remove.DeleteFile = TRUE;
  ::SetFileInformationByHandle(file.Get(), FileDispositionInfo, &remove, sizeof remove);
  return false;
}

}  // namespace jwtmint::platform
