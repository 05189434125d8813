// The "env" and "parse" directives. The "suggest" directive is in
// cli/suggest.hpp.
#pragma once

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

}  // namespace jwtmint::cli
