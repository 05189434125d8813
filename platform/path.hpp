// File names taken from paths as text; nothing here looks at the file
// system.
#pragma once

#include <cstddef>

#include "platform/text.hpp"

namespace jwtmint::platform {

// The length of a path's root by Windows rules, "\" and "/" alike:
//   u"C:x" -> 2 ("C:"),  u"C:\\x" -> 3,  u"\\x" -> 1
//   u"\\\\server\\share\\x" -> 14 (up to the separator after the share)
//   u"\\\\?\\C:\\x" -> 7,  u"\\\\.\\pipe\\x" -> 9
//   u"\\\\?\\UNC\\server\\share\\x" -> 20
//   u"\\\\server", u"//server/share", u"\\\\?\\C:", u"\\\\.\\pipe" -> the whole text
std::size_t WindowsRootLength(TextView path);

// The file-name part by Windows rules: the text after the last "\" or "/",
// but never any part of the root (empty when the root is all there is):
//   u"C:\\t\\jwtmint.exe" -> u"jwtmint.exe",  u"C:jwtmint" -> u"jwtmint"
//   u"\\\\server\\share" -> u"",  u"\\\\server\\share\\x" -> u"x"
TextView WindowsFileName(TextView path);

// The file-name part by the rules of the platform the program runs on:
// Windows rules there, the text after the last "/" on POSIX.
TextView FileName(TextView path);

// The name cut at its last full stop (the full stop goes too); a name
// without one stays whole:  u"my tool.v2" -> u"my tool",  u".x" -> u"".
TextView WithoutExtension(TextView name);

}  // namespace jwtmint::platform
