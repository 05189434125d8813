// The process environment.
#pragma once

#include <optional>

#include "platform/text.hpp"

namespace jwtmint::platform {

std::optional<Text> GetVariable(const Text& name);

// Sets the variable; an empty value removes it.
void SetVariable(const Text& name, const Text& value);

}  // namespace jwtmint::platform
