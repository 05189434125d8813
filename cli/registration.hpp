// The completion registration: once per user and program, the external
// shell-completion registration tool is started and its result recorded in
// a marker file in the temporary folder.
#pragma once

#include "cli/command.hpp"

namespace jwtmint::cli {

// Does nothing when the marker exists. Raises a Failure when the marker's
// folder cannot be created; a marker that cannot be written is ignored.
void RegisterCompletion(const Command& command);

}  // namespace jwtmint::cli
