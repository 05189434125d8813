// Typo suggestions for unmatched arguments, and the edit distance behind
// them.
#pragma once

#include <cstddef>

#include "cli/command.hpp"
#include "cli/parsed.hpp"

namespace jwtmint::cli {

// Works out the typo suggestions of every unmatched argument, once, into
// parsed.suggestions: per option the alias nearest to it, those at most
// three edits away, then only those at the smallest distance, by longest
// common prefix, then in option order. An unmatched argument read right after
// one whose suggestions name a secret option becomes secret: the user may
// have misspelt that option ("--kye KEY").
void SuggestForUnmatched(const Command& command, ParsedCommandLine& parsed);

// The typo suggestions worked out by SuggestForUnmatched, with their line
// ends; empty when there are none. A secret argument shows as "***".
Text TypoSuggestions(const ParsedCommandLine& parsed);

// Levenshtein distance over UTF-16 code units.
std::size_t EditDistance(TextView a, TextView b);

// The same when it is at most limit, else limit + 1. Costs time in
// proportion to the longer text times (2 * limit + 1), and nothing when the
// lengths differ by more than limit.
std::size_t BoundedEditDistance(TextView a, TextView b, std::size_t limit);

}  // namespace jwtmint::cli
