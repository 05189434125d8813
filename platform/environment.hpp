// The process environment.
#pragma once

#include <optional>

#include "platform/text.hpp"

namespace jwtmint::platform {

// The variable's value as a text (invalid UTF-8 shown as U+FFFD).
std::optional<Text> GetVariable(const Text& name);

// The variable's value as a path text (platform/path.hpp), for values that
// name files.
std::optional<Text> GetPathVariable(const Text& name);

// Sets the variable; an empty value removes it. Name and value are path
// texts: on POSIX they are set as the bytes they stand for.
void SetVariable(const Text& name, const Text& value);

}  // namespace jwtmint::platform
