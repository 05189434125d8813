// The texts that the platform layer's failures show, the same on every
// platform: each twin adds only the system's own message. Paths and names
// are path texts (platform/path.hpp), shown as ShownPath shows them.
#pragma once

#include "platform/failure.hpp"
#include "platform/text.hpp"

namespace jwtmint::platform::messages {

// Why an existing folder is refused.
inline constexpr TextView kFolderIsLink = u"it is a symbolic link.";
inline constexpr TextView kNotAFolder = u"it is not a folder.";
inline constexpr TextView kOtherUsersFolder = u"it belongs to another user.";

// "Cannot create the folder '<path>': <reason>"
IoFailure CannotCreateFolder(const Text& path, TextView reason);

// "Cannot use the folder '<path>': <reason>"
IoFailure CannotUseFolder(const Text& path, TextView reason);

// "Cannot start '<name>': <reason>"
Text CannotStart(const Text& name, TextView reason);

}  // namespace jwtmint::platform::messages
