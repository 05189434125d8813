#include <windows.h>

#include <memory>

#include "platform/files.hpp"
#include "platform/system_windows.hpp"

namespace jwtmint::platform {
namespace {

constexpr DWORD kBlock = 65536;

FileContents FailedWith(DWORD error) {
  FileContents result;
  result.status = (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
                      ? ReadStatus::NotFound
                      : ReadStatus::Failed;
  result.message = windows::SystemMessage(error);
  return result;
}

}  // namespace

FileContents ReadWholeFile(const Text& path) {
  std::wstring name;
  if (!windows::ToNative(path, name)) return FailedWith(ERROR_FILE_NOT_FOUND);
  windows::UniqueHandle file(::CreateFileW(name.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return FailedWith(::GetLastError());

  BY_HANDLE_FILE_INFORMATION info{};
  FileContents result;
  if (::GetFileInformationByHandle(file.Get(), &info)) {
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return FailedWith(ERROR_ACCESS_DENIED);
    result.identity = std::to_string(info.dwVolumeSerialNumber) + ":" +
                      std::to_string(info.nFileIndexHigh) + ":" +
                      std::to_string(info.nFileIndexLow);
    const std::uint64_t size =
        (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > 0 && size < (std::uint64_t{1} << 31)) {
      result.bytes.reserve(static_cast<std::size_t>(size));
    }
  } else {
    // Pipes and devices have no file index; the path stands for them.
    result.identity = ToUtf8(path);
  }

  // Off the stack, which may be small.
  const auto buffer = std::make_unique_for_overwrite<char[]>(kBlock);
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(file.Get(), buffer.get(), kBlock, &n, nullptr)) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_BROKEN_PIPE) break;  // the writer of a pipe has finished
      return FailedWith(error);
    }
    if (n == 0) break;
    result.bytes.append(buffer.get(), n);
  }
  result.status = ReadStatus::Ok;
  return result;
}

}  // namespace jwtmint::platform
