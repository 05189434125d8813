#include "cli/registration.hpp"

namespace jwtmint::cli {

void RegisterCompletion(const Command&) {}

}  // namespace jwtmint::cli
