// The "suggest" directive: the completion list for a position in a text.
#pragma once

#include "cli/command.hpp"
#include "cli/parsed.hpp"

namespace jwtmint::cli {

// The completion list of the "suggest" directive, with its line ends, for
// its position (the first "suggest" value, or 0) in the last item read
// after the directives. That text is read again as a command line, whose
// head may also be `element0` as written. Raises FormatFailure or
// OverflowFailure for a position that does not convert.
Text Completions(const Command& command, const ParsedCommandLine& parsed, TextView element0);

}  // namespace jwtmint::cli
