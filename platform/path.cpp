#include "platform/path.hpp"

namespace jwtmint::platform {
namespace {

bool IsDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// "\\?\" or "\\.\", with either separator.
bool IsDevice(TextView path) {
  return path.size() >= 4 && IsWindowsSeparator(path[0]) && IsWindowsSeparator(path[1]) &&
         (path[2] == u'?' || path[2] == u'.') && IsWindowsSeparator(path[3]);
}

// A device path to a share: "\\?\UNC\".
bool IsDeviceUnc(TextView path) {
  return path.size() >= 8 && IsDevice(path) && path.substr(4, 3) == u"UNC" &&
         IsWindowsSeparator(path[7]);
}

}  // namespace

std::size_t WindowsRootLength(TextView path) {
  const std::size_t size = path.size();
  const bool device = IsDevice(path);
  const bool device_unc = device && IsDeviceUnc(path);
  if (device_unc ||
      (!device && size >= 2 && IsWindowsSeparator(path[0]) && IsWindowsSeparator(path[1]))) {
    // A share: past the server, its separator and the share's name.
    std::size_t i = device_unc ? 8 : 2;
    int separators = 2;
    while (i < size && (!IsWindowsSeparator(path[i]) || --separators > 0)) ++i;
    return i;
  }
  if (device) {
    // The device's name (a drive, "pipe", ...) and the separator after it.
    std::size_t i = 4;
    while (i < size && !IsWindowsSeparator(path[i])) ++i;
    if (i < size && i > 4) ++i;
    return i;
  }
  if (size >= 1 && IsWindowsSeparator(path[0])) return 1;
  if (size >= 2 && path[1] == u':' && IsDriveLetter(path[0])) {
    return size >= 3 && IsWindowsSeparator(path[2]) ? 3 : 2;
  }
  return 0;
}

TextView WindowsFileName(TextView path) {
  const std::size_t root = WindowsRootLength(path);
  const std::size_t separator = path.find_last_of(u"\\/");
  if (separator == TextView::npos || separator < root) return path.substr(root);
  return path.substr(separator + 1);
}

TextView WithoutExtension(TextView name) {
  const std::size_t dot = name.find_last_of(u'.');
  return dot == TextView::npos ? name : name.substr(0, dot);
}

}  // namespace jwtmint::platform
