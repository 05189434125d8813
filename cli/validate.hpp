// Validation: adds the parse errors of a command line to its error list, in
// their fixed order, each with the item it belongs to.
#pragma once

#include "cli/command.hpp"
#include "cli/parsed.hpp"

namespace jwtmint::cli {

// After the errors already in the list (those of response files):
//   1. each required option without an entry, in option order:
//      "Option '--sub' is required." (first alias; the command);
//   2. each given entry, in the order of first appearance, at most one of:
//      no value, several values, the version option with another given
//      option, a number that does not convert (the value);
//   3. each unmatched argument: "Unrecognized command or argument '...'."
//      (the command).
// A value or an unmatched argument that holds a secret is shown as "***".
// When help was read only step 3 is done: nothing else is validated.
void Validate(const Command& command, ParsedCommandLine& parsed);

}  // namespace jwtmint::cli
