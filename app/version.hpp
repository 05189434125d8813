// The program's version text.
#pragma once

#include "platform/text.hpp"

namespace jwtmint::app {

// The build's version ("1.0.0-beta"), "+" and the 40 hexadecimal digits of
// the source revision.
const Text& VersionText();

}  // namespace jwtmint::app
