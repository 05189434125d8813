#include "cli/parsed.hpp"

namespace jwtmint::cli {

bool IsMarked(const std::vector<bool>& marks, std::size_t index) {
  return index < marks.size() && marks[index];
}

void Mark(std::vector<bool>& marks, std::size_t index) {
  if (marks.size() <= index) marks.resize(index + 1);
  marks[index] = true;
}

TextView Shown(TextView text, bool secret) { return secret ? TextView(u"***") : text; }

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
