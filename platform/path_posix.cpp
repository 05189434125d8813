#include "platform/path.hpp"

namespace jwtmint::platform {

TextView FileName(TextView path) {
  const std::size_t separator = path.find_last_of(u'/');
  return separator == TextView::npos ? path : path.substr(separator + 1);
}

}  // namespace jwtmint::platform
