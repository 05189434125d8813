// Validation: adds the parse errors of a command line to its error list, in
// their fixed order. Not called when help was read.
#pragma once

#include "cli/command.hpp"
#include "cli/parsed.hpp"

namespace jwtmint::cli {

void Validate(const Command& command, ParsedCommandLine& parsed);

}  // namespace jwtmint::cli
