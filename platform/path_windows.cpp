#include "platform/path.hpp"

namespace jwtmint::platform {

TextView FileName(TextView path) { return WindowsFileName(path); }

}  // namespace jwtmint::platform
