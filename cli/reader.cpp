#include "cli/reader.hpp"

#include <algorithm>
#include <utility>
#include <variant>

#include "cli/response_file.hpp"

namespace jwtmint::cli {
namespace {

// "[name]" or "[name:value]": at least three characters, the second neither
// "]" nor ":".
bool IsDirective(TextView argument) {
  return argument.size() >= 3 && argument.front() == u'[' && argument.back() == u']' &&
         argument[1] != u']' && argument[1] != u':';
}

Directive MakeDirective(TextView argument) {
  const TextView inner = argument.substr(1, argument.size() - 2);
  const auto colon = inner.find(u':');
  if (colon == TextView::npos) return {Text(inner), std::nullopt};
  return {Text(inner.substr(0, colon)), Text(inner.substr(colon + 1))};
}

// Reads the arguments after the directives, one item at a time.
class Reader {
 public:
  Reader(const Command& command, ParsedCommandLine& parsed) : command_(command), parsed_(parsed) {
    for (const Option& option : command.Options()) {
      for (const Text& alias : option.Aliases()) {
        longest_alias_ = std::max(longest_alias_, alias.size());
      }
    }
  }

  // The argument as shown, and its path text.
  void ReadArgument(const Text& argument, const Text& path) {
    if (!after_double_dash_ && IsResponseFileArgument(argument)) {
      ResponseFileWords file = ReadResponseFile(path.substr(1), argument.substr(1));
      if (file.error) {
        parsed_.errors.push_back({std::move(*file.error), ErrorItem::Nothing, 0});
        return;
      }
      for (Text& word : file.words) ReadWord(std::move(word));
      return;
    }
    ReadWord(argument);
  }

 private:
  // How a text, read on its own as the user may have meant it, spells a
  // secret option: not at all; at its end, so that the next word is the
  // secret ("--key", "-k", "--key=", "-sk", "-hk:"); or with the secret
  // joined to it ("--key=X", "-kX", "-skX", "-sk=X"). In a bundle every
  // one-letter name counts, also after one that takes the rest as its value.
  enum class Spelling { None, Ends, Joined };

  Spelling SpellingOf(TextView text) const {
    if (const auto option = command_.FindAlias(text)) {
      return IsSecretOption(*option) ? Spelling::Ends : Spelling::None;
    }
    if (const auto joined = JoinedName(text)) {
      if (!IsSecretOption(joined->option)) return Spelling::None;
      return joined->at + 1 == text.size() ? Spelling::Ends : Spelling::Joined;
    }
    if (text.size() < 2 || text[0] != u'-' || text[1] == u'-') return Spelling::None;
    for (std::size_t i = 1; i < text.size(); ++i) {
      const char16_t c = text[i];
      if (c == u':' || c == u'=') return Spelling::None;
      const auto option = command_.FindAlias(Text{u'-', c});
      if (!option) return Spelling::None;
      if (!IsSecretOption(*option)) continue;
      return ValueStart(text, i) == text.size() ? Spelling::Ends : Spelling::Joined;
    }
    return Spelling::None;
  }

  bool IsSecretOption(std::size_t option) const {
    const Option& o = command_.Options()[option];
    return o.IsSecret() && o.TakesValue();
  }

  void ReadWord(Text word) {
    before_ = std::exchange(after_, After{});
    word_ = SpellingOf(word);
    if (word_ == Spelling::Ends) after_.secret = true;
    if (after_double_dash_) return Plain(std::move(word), true);
    if (word == u"--") {
      after_double_dash_ = true;
      waiting_.reset();
      parsed_.tokens.push_back({std::move(word), TokenKind::DoubleDash, 0, 0});
      after_ = before_;  // what the word before asks of the next one holds across "--"
      return;
    }
    if (const auto option = command_.FindAlias(word)) {
      if (waiting_) return Plain(std::move(word), true);
      return TakeOption(*option, std::move(word));
    }
    if (word == command_.Name()) return Plain(std::move(word), true);
    if (ReadJoined(word)) return;
    if (!waiting_ && IsBundle(word)) return ReadBundle(word);
    Plain(std::move(word), true);
  }

  // "--sub=x", "-s:x": the part before the first ":" or "=" names an option.
  // Only the first separator counts, and it can follow no more characters
  // than the longest alias has.
  struct Joined {
    std::size_t option;
    std::size_t at;  // of the separator
  };
  std::optional<Joined> JoinedName(TextView word) const {
    const auto at = word.substr(0, longest_alias_ + 1).find_first_of(u":=");
    if (at == TextView::npos) return std::nullopt;
    const auto option = command_.FindAlias(word.substr(0, at));
    if (!option) return std::nullopt;
    return Joined{*option, at};
  }

  bool ReadJoined(const Text& word) {
    const auto joined = JoinedName(word);
    if (!joined) return false;
    TakeOption(joined->option, word.substr(0, joined->at));
    // An empty rest leaves the option waiting for a value.
    if (joined->at + 1 < word.size()) Plain(word.substr(joined->at + 1), false);
    return true;
  }

  // Where the value of the value-taking letter at i of a bundle begins: after
  // one ":" or "=" that directly follows the letter.
  static std::size_t ValueStart(TextView word, std::size_t i) {
    const std::size_t rest = i + 1;
    return rest < word.size() && (word[rest] == u':' || word[rest] == u'=') ? rest + 1 : rest;
  }

  static bool IsBundle(TextView word) {
    return word.size() >= 3 && word[0] == u'-' && word[1] != u'-' && word[2] != u':' &&
           word[2] != u'=';
  }

  // "-hk KEY", "-sVALUE", "-s=VALUE": one-letter names after one "-"; a
  // value-taking letter takes the rest of the argument as its value.
  void ReadBundle(const Text& word) {
    bool taken = false;
    for (std::size_t i = 1; i < word.size(); ++i) {
      const char16_t c = word[i];
      if (c == u':' || c == u'=') return Plain(word.substr(i + 1), false);
      const Text name{u'-', c};
      const auto option = command_.FindAlias(name);
      if (!option) return taken ? Plain(word.substr(i), false) : Plain(word, true);
      TakeOption(*option, name);
      taken = true;
      if (command_.Options()[*option].TakesValue() && i + 1 < word.size()) {
        return Plain(word.substr(ValueStart(word, i)), false);
      }
    }
  }

  void TakeOption(std::size_t option, Text spelling) {
    std::size_t entry = 0;
    while (entry < parsed_.entries.size() && parsed_.entries[entry].option != option) ++entry;
    if (entry == parsed_.entries.size()) parsed_.entries.push_back({option, spelling, {}, false});
    parsed_.tokens.push_back({std::move(spelling), TokenKind::Option, entry, 0});

    const Option& o = command_.Options()[option];
    if (o.Role() == OptionRole::Help) parsed_.help_read = true;
    if (o.Role() == OptionRole::Version) parsed_.version_read = true;
    waiting_.reset();
    if (o.TakesValue()) waiting_ = entry;
  }

  // A plain argument: the waiting option's value, or unmatched. It holds a
  // secret when its word joined one to a secret option's spelling, when it
  // does so itself (the rest of "--sub=-kX"), or when it is a whole word
  // read right after a secret option's spelling.
  void Plain(Text text, bool whole_word) {
    bool secret = word_ == Spelling::Joined || (whole_word && before_.secret);
    if (!whole_word) {
      const Spelling own = SpellingOf(text);
      if (own == Spelling::Joined) secret = true;
      if (own == Spelling::Ends) after_.secret = true;
    }
    if (waiting_) {
      OptionEntry& entry = parsed_.entries[*waiting_];
      entry.values.push_back(std::move(text));
      if (secret) Mark(entry.secret_values, entry.values.size() - 1);
      parsed_.tokens.push_back(
          {Text(), TokenKind::OptionValue, *waiting_, entry.values.size() - 1});
      waiting_.reset();
      return;
    }
    parsed_.unmatched.push_back(std::move(text));
    const std::size_t index = parsed_.unmatched.size() - 1;
    if (secret) Mark(parsed_.secret_unmatched, index);
    if (whole_word && before_.unmatched) Mark(parsed_.after_unmatched, index);
    after_.unmatched = true;
    parsed_.tokens.push_back({Text(), TokenKind::Unmatched, 0, index});
  }

  const Command& command_;
  ParsedCommandLine& parsed_;
  std::size_t longest_alias_ = 0;
  bool after_double_dash_ = false;
  // The entry of a value-taking option with nothing read after it yet.
  std::optional<std::size_t> waiting_;

  // What a word asks of the next word read, when that is read as a plain
  // word: to be secret (a secret option's spelling ended it), or to be
  // marked as read right after an unmatched argument (one ended it).
  struct After {
    bool secret = false;
    bool unmatched = false;
  };
  After after_;                     // asked by the word read last
  After before_;                    // asked of the word being read
  Spelling word_ = Spelling::None;  // how the word being read spells a secret option
};

}  // namespace

ParsedCommandLine ReadArguments(const Command& command, const std::vector<Text>& arguments,
                                const ReadSettings& settings) {
  ParsedCommandLine parsed;
  parsed.command_text = command.Name();
  const bool own_paths = settings.argument_paths.size() == arguments.size();
  const auto path_of = [&](std::size_t i) -> const Text& {
    return own_paths ? settings.argument_paths[i] : arguments[i];
  };

  std::size_t next = 0;
  bool directives = true;
  if (!arguments.empty()) {
    const Text& head = arguments.front();
    const bool exact = head == command.Name();
    if (FileNamePart(head) == command.Name() ||
        (settings.extra_head && head == *settings.extra_head)) {
      parsed.command_text = head;
      next = 1;
      // Directives may follow the command only when it was given by its name.
      directives = exact;
    }
  }
  if (directives) {
    for (; next < arguments.size() && IsDirective(arguments[next]); ++next) {
      Directive directive = MakeDirective(arguments[next]);
      // The path text has the same form: only bytes that are not UTF-8 differ.
      if (path_of(next) != arguments[next]) {
        directive.path_value = MakeDirective(path_of(next)).value;
      }
      parsed.directives.push_back(std::move(directive));
    }
  }

  Reader reader(command, parsed);
  for (; next < arguments.size(); ++next) reader.ReadArgument(arguments[next], path_of(next));

  if (!parsed.help_read) {
    for (std::size_t i = 0; i < command.Options().size(); ++i) {
      const Option& option = command.Options()[i];
      if (option.Default() && parsed.EntryOf(i) == nullptr) {
        parsed.entries.push_back(
            {i, option.Aliases().front(), {ValueText(*option.Default())}, true});
      }
    }
  }
  return parsed;
}

}  // namespace jwtmint::cli
