// Directives ("env", "parse", "suggest") and typo suggestions.
#pragma once

#include <cstddef>

#include "cli/command.hpp"
#include "cli/parsed.hpp"

namespace jwtmint::cli {

// Applies every "env" directive to the process environment.
void ApplyEnvDirectives(const ParsedCommandLine& parsed);

// The one-line parse diagram, without its line end.
Text ParseDiagram(const Command& command, const ParsedCommandLine& parsed);

// The completion list of the "suggest" directive, with its line ends.
// Raises FormatFailure or OverflowFailure for a position that does not
// convert.
Text Completions(const Command& command, const ParsedCommandLine& parsed);

// The typo suggestions for the unmatched arguments, with their line ends;
// empty when there are none.
Text TypoSuggestions(const Command& command, const ParsedCommandLine& parsed);

// Levenshtein distance over UTF-16 code units.
std::size_t EditDistance(TextView a, TextView b);

}  // namespace jwtmint::cli
