#include "cli/directives.hpp"

namespace jwtmint::cli {

void ApplyEnvDirectives(const ParsedCommandLine&) {}
Text ParseDiagram(const Command&, const ParsedCommandLine&) { return {}; }
Text Completions(const Command&, const ParsedCommandLine&) { return u"\r\n"; }
Text TypoSuggestions(const Command&, const ParsedCommandLine&) { return {}; }
std::size_t EditDistance(TextView, TextView) { return 0; }

}  // namespace jwtmint::cli
