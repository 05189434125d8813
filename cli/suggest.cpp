#include "cli/suggest.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "cli/int32.hpp"
#include "cli/reader.hpp"
#include "cli/response_file.hpp"
#include "platform/console.hpp"

namespace jwtmint::cli {
namespace {

// The cursor position: the first "suggest" value, or 0.
std::int32_t Position(const ParsedCommandLine& parsed) {
  for (const auto& directive : parsed.directives) {
    if (directive.name != u"suggest" || !directive.value) continue;
    return ConvertInt32OrThrow(*directive.value);
  }
  return 0;
}

// The blank-separated word around the position; a position past the end
// stands for a new word after a blank.
Text WordAt(TextView text, std::int32_t position) {
  // A position before the start is taken as the start.
  std::size_t at = position < 0 ? 0 : static_cast<std::size_t>(position);
  if (at > text.size()) return {};  // a blank is added and the position is after it
  if (IsBlank(text)) return {};
  const TextView before = text.substr(0, at);
  const auto blank = before.find_last_of(u' ');
  const TextView after = text.substr(at);
  return Text(blank == TextView::npos ? before : before.substr(blank + 1)) +
         Text(after.substr(0, after.find(u' ')));
}

// Where the word first occurs in the alias, without regard to letter case.
std::optional<std::size_t> FindIgnoringCase(TextView alias, TextView word) {
  if (word.size() > alias.size()) return std::nullopt;
  for (std::size_t start = 0; start + word.size() <= alias.size(); ++start) {
    std::size_t k = 0;
    while (k < word.size() && AsciiUpper(alias[start + k]) == AsciiUpper(word[k])) ++k;
    if (k == word.size()) return start;
  }
  return std::nullopt;
}

bool LessIgnoringCase(TextView a, TextView b) { return CompareIgnoringAsciiCase(a, b) < 0; }

// Whether a given entry holds all the values its option takes.
bool IsFull(const Option& option, const OptionEntry& entry) {
  return !option.TakesValue() || !entry.values.empty();
}

// The entry that the word completes a value for; none for the command.
std::optional<std::size_t> ItemToComplete(const Command& command, const ParsedCommandLine& reading,
                                          TextView word) {
  // The last item of the text that reads as the word.
  const Token* word_token = nullptr;
  if (!word.empty()) {
    for (const Token& token : reading.tokens) {
      if (reading.TextOf(token) == word) word_token = &token;
    }
  }
  std::optional<std::size_t> item;
  for (std::size_t i = 0; i < reading.entries.size(); ++i) {
    const OptionEntry& entry = reading.entries[i];
    if (entry.defaulted) continue;
    const bool has_room = !IsFull(command.Options()[entry.option], entry);
    const bool holds_word = word_token != nullptr && word_token->kind == TokenKind::OptionValue &&
                            word_token->entry == i;
    if (has_room || holds_word) item = i;
  }
  return item;
}

}  // namespace

Text Completions(const Command& command, const ParsedCommandLine& parsed, TextView element0) {
  const std::int32_t position = Position(parsed);
  const Text text = parsed.tokens.empty() ? Text() : Text(parsed.TextOf(parsed.tokens.back()));

  ReadSettings settings;
  settings.extra_head = Text(element0);
  const ParsedCommandLine reading = ReadArguments(command, SplitWords(text), settings);
  const Text word = WordAt(text, position);

  // The options of this facility suggest no values of their own.
  if (ItemToComplete(command, reading, word)) return Text(platform::kLineEnd);

  struct Candidate {
    const Text* alias;
    std::size_t at;
  };
  std::vector<Candidate> candidates;
  for (std::size_t k = 0; k < command.Options().size(); ++k) {
    const Option& option = command.Options()[k];
    const OptionEntry* entry = reading.EntryOf(k);
    if (entry != nullptr && !entry->defaulted && IsFull(option, *entry)) continue;
    for (const Text& alias : option.Aliases()) {
      if (const auto at = FindIgnoringCase(alias, word)) candidates.push_back({&alias, *at});
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const auto& x, const auto& y) {
    return x.at != y.at ? x.at < y.at : LessIgnoringCase(*x.alias, *y.alias);
  });

  Text out;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (i > 0) out += platform::kLineEnd;
    out += *candidates[i].alias;
  }
  return out += platform::kLineEnd;
}

}  // namespace jwtmint::cli
