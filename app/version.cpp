#include "app/version.hpp"

#include "jwtmint/revision.hpp"
#include "jwtmint/version.hpp"

namespace jwtmint::app {

const Text& VersionText() {
  static const Text text = FromAscii(JWTMINT_VERSION "+" JWTMINT_REVISION);
  return text;
}

}  // namespace jwtmint::app
