// Directives ("env", "parse", "suggest") and typo suggestions.
#pragma once

#include <cstddef>

#include "cli/command.hpp"
#include "cli/parsed.hpp"

namespace jwtmint::cli {

// Applies every "env" directive to the process environment: each value is
// split at its first "=", name and value are trimmed of white space; no "="
// or an empty name changes nothing, an empty value removes the variable.
//   u"[env: A = b ]" sets A to u"b",  u"[env:A=]" removes A
void ApplyEnvDirectives(const ParsedCommandLine& parsed);

// The one-line parse diagram, without its line end. Values of secret
// options, and values and unmatched arguments that hold a secret, are shown
// as "***".
//   u"[ jwtmint [ --sub <a> ] [ --key <***> ] *[ --expiry <5> ] ... ]"
Text ParseDiagram(const Command& command, const ParsedCommandLine& parsed);

// The completion list of the "suggest" directive, with its line ends.
// Raises FormatFailure or OverflowFailure for a position that does not
// convert.
Text Completions(const Command& command, const ParsedCommandLine& parsed);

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
