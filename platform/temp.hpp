// The user's temporary folder, and private files of the program's own in it.
//
// Everything here is read or checked when it is called: a change of the
// environment earlier in the run is seen. Folders and paths are path texts
// (platform/path.hpp); names in a folder are texts of the program's own.
#pragma once

#include <string_view>

#include "platform/text.hpp"

namespace jwtmint::platform {

// The user's temporary folder, without a trailing separator. On POSIX:
// $TMPDIR when it is set and not empty; else $XDG_RUNTIME_DIR when it is an
// absolute path to a folder of the user's own, not a link, with no group or
// other permission bits; else "/tmp".
Text TemporaryFolder();

// A short text that names the current user and can stand in a file name
// (on POSIX the effective user id in decimal digits).
Text UserTag();

// The folder and a name in it, joined by the platform's separator: the path
// text of the name's file in that folder.
Text JoinPath(const Text& folder, const Text& name);

// True when anything (a file, a folder, a link) stands at the path.
bool PathExists(const Text& path);

// Makes sure a folder of the current user's own stands at the path: creates
// it, accessible to the user alone, when it is missing (its parent must
// exist), or accepts an existing one that is a real folder, not a link,
// owned by the user (on POSIX setting one with group or other permission
// bits to 0700). Raises IoFailure otherwise, with a message that names the
// path as shown.
void CreatePrivateFolder(const Text& path);

// Creates a new file with the bytes in a folder accepted by
// CreatePrivateFolder, readable by the user alone. Never follows a link,
// never replaces what already stands there, and checks the folder again
// without following a link. Returns false when anything of this fails; a
// file that could not be written whole is removed again.
bool WriteNewPrivateFile(const Text& folder, const Text& name, std::string_view bytes);

}  // namespace jwtmint::platform
