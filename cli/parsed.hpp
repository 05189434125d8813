// The parsed command line: what reading the arguments gives, once per run.
// Validation adds errors to it; every later step reads it.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "platform/text.hpp"

namespace jwtmint::cli {

struct Directive {
  Text name;
  std::optional<Text> value;
  // The value as a path text (platform/path.hpp), where it differs from
  // the value.
  std::optional<Text> path_value = std::nullopt;
};

// Marks kept as bits by index. An index past the end is not marked, so a
// list of texts none of which is marked keeps an empty list of marks.
bool IsMarked(const std::vector<bool>& marks, std::size_t index);
void Mark(std::vector<bool>& marks, std::size_t index);

// What the facility shows of a text: "***" for a secret, else the text.
TextView Shown(TextView text, bool secret);

// One entry per option given (in the order of first appearance), then one
// per defaulted option. Not made for defaults when help was read.
struct OptionEntry {
  std::size_t option = 0;    // index into Command::Options()
  Text spelling;             // first occurrence as typed (name part only)
  std::vector<Text> values;  // one per occurrence that had a value
  bool defaulted = false;    // holds the default as its one value
  // The values that hold what the user meant for a secret option (Mark).
  std::vector<bool> secret_values = {};

  bool IsSecretValue(std::size_t value) const { return IsMarked(secret_values, value); }
};

// The item an error belongs to.
enum class ErrorItem { Nothing, Command, Entry, EntryValue };

struct ParseError {
  Text message;
  ErrorItem item = ErrorItem::Nothing;
  std::size_t entry = 0;  // index into ParsedCommandLine::entries, for Entry and EntryValue
};

// What each item read after the directives became.
enum class TokenKind { Option, OptionValue, Unmatched, DoubleDash };

// A value's text is held once, by its entry, and an unmatched argument's by
// the list of them; TextOf gives any token's text.
struct Token {
  Text text;  // empty for OptionValue and Unmatched
  TokenKind kind = TokenKind::Unmatched;
  std::size_t entry = 0;  // for Option and OptionValue
  std::size_t value = 0;  // index into the entry's values, or into unmatched
};

// The typo suggestions of the unmatched arguments, worked out once: those of
// unmatched argument i are aliases[ends[i - 1]] up to aliases[ends[i]]
// (from aliases[0] for the first), pointing into the command's options.
struct SuggestionList {
  std::vector<const Text*> aliases;
  std::vector<std::size_t> ends;
};

struct ParsedCommandLine {
  Text command_text;  // the command's name, or the head argument as written
  std::vector<Directive> directives;
  std::vector<OptionEntry> entries;
  std::vector<Text> unmatched;
  // The unmatched arguments that hold what the user meant for a secret
  // option (Mark), and those read as the whole word right after the
  // unmatched argument before them (a "--" between the two does not part
  // them).
  std::vector<bool> secret_unmatched;
  std::vector<bool> after_unmatched;
  SuggestionList suggestions;
  std::vector<ParseError> errors;
  std::vector<Token> tokens;
  bool help_read = false;
  bool version_read = false;

  // The entry of the option, if it has one.
  const OptionEntry* EntryOf(std::size_t option) const;
  OptionEntry* EntryOf(std::size_t option) {
    return const_cast<OptionEntry*>(std::as_const(*this).EntryOf(option));
  }
  bool HasDirective(TextView name) const;
  bool IsSecretUnmatched(std::size_t index) const { return IsMarked(secret_unmatched, index); }
  TextView TextOf(const Token& token) const;
};

}  // namespace jwtmint::cli
