// Paths as text: path texts, which name files as the system names them,
// and the parts of a path taken from its text alone.
//
// On POSIX a name is bytes, which need not be valid UTF-8. Its path text is
// those bytes decoded by FromUtf8Escaping: every byte that is not part of
// valid UTF-8 is held as its escape U+DC80..U+DCFF, so the text turns back
// into exactly the same bytes (ToUtf8Unescaping), while the text shown for
// it has U+FFFD there as every other text. On Windows names are UTF-16 and
// a path text is the text itself.
//
// The platform layer takes path texts wherever it opens, creates, checks or
// starts a file or sets an environment variable, and gives them for the
// program's path, the command line's paths and environment values read as
// paths.
//
// The file-name functions look at the text alone, never at the file system.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/text.hpp"

namespace jwtmint::platform {

// The path text of a name written as UTF-8 in a file (a response file):
// on POSIX invalid bytes are kept as their escapes; on Windows they become
// U+FFFD as in the rest of such a file.
Text PathFromUtf8(std::string_view utf8);

// The path text of a text of the program's own, such as a file name made
// from other texts: the file whose name is that text (on POSIX in UTF-8).
Text PathFromText(TextView text);

// The path text as it is shown: on POSIX the text that its bytes give as an
// argument (FromUtf8, so a name shows exactly as it did when it was given);
// on Windows the text itself.
//   u"/tmp/a\uDCFF" -> u"/tmp/a\uFFFD"
Text ShownPath(TextView path);

// The separators of Windows paths: "\" and "/".
inline bool IsWindowsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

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
