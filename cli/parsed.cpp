/*
 * Looks things up in the parsed command line by linear scan, handing out pointers and views into
 * its own vectors.
 */
#include "cli/parsed.hpp"

namespace jwtmint::cli {

// The pointer is good only until entries grows or is replaced.
const OptionEntry* ParsedCommandLine::EntryOf(std::size_t option) const {
  for (const auto& entry : entries) {
    if (entry.option == option) return &entry;
  }
  return nullptr;
}

// The value is ignored: "[parse]" and "[parse:x]" both match "parse".
bool ParsedCommandLine::HasDirective(TextView name) const {
  for (const auto& directive : directives) {
    if (directive.name == name) return true;
  }
  return false;
}

TextView ParsedCommandLine::TextOf(const Token& token) const {
  if (token.kind == TokenKind::OptionValue) return entries[token.entry].values[token.value];
  if (token.kind == TokenKind::Unmatched) return unmatched[token.value];
  return token.text;
}

}  // namespace jwtmint::cli
