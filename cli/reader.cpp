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
  void ReadWord(Text word) {
    if (after_double_dash_) return Plain(std::move(word));
    if (word == u"--") {
      after_double_dash_ = true;
      waiting_.reset();
      parsed_.tokens.push_back({std::move(word), TokenKind::DoubleDash, 0, 0});
      return;
    }
    if (const auto option = command_.FindAlias(word)) {
      if (waiting_) return Plain(std::move(word));
      return TakeOption(*option, std::move(word));
    }
    if (word == command_.Name()) return Plain(std::move(word));
    if (ReadJoined(word)) return;
    if (!waiting_ && IsBundle(word)) return ReadBundle(word);
    Plain(std::move(word));
  }

  // "--sub=x", "-s:x": the part before the first ":" or "=" names an option.
  // Only the first separator counts, and it can follow no more characters
  // than the longest alias has.
  bool ReadJoined(const Text& word) {
    const TextView head = TextView(word).substr(0, longest_alias_ + 1);
    const auto at = head.find_first_of(u":=");
    if (at == TextView::npos) return false;
    const auto option = command_.FindAlias(TextView(word).substr(0, at));
    if (!option) return false;
    TakeOption(*option, word.substr(0, at));
    // An empty rest leaves the option waiting for a value.
    if (at + 1 < word.size()) Plain(word.substr(at + 1));
    return true;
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
      if (c == u':' || c == u'=') return Plain(word.substr(i + 1));
      const Text name{u'-', c};
      const auto option = command_.FindAlias(name);
      if (!option) return Plain(taken ? word.substr(i) : word);
      TakeOption(*option, name);
      taken = true;
      if (command_.Options()[*option].TakesValue() && i + 1 < word.size()) {
        std::size_t rest = i + 1;
        if (word[rest] == u':' || word[rest] == u'=') ++rest;
        return Plain(word.substr(rest));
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

  // A plain argument: the waiting option's value, or unmatched.
  void Plain(Text text) {
    if (waiting_) {
      std::vector<Text>& values = parsed_.entries[*waiting_].values;
      values.push_back(std::move(text));
      parsed_.tokens.push_back({Text(), TokenKind::OptionValue, *waiting_, values.size() - 1});
      waiting_.reset();
      return;
    }
    parsed_.unmatched.push_back(std::move(text));
    parsed_.tokens.push_back({Text(), TokenKind::Unmatched, 0, parsed_.unmatched.size() - 1});
  }

  const Command& command_;
  ParsedCommandLine& parsed_;
  std::size_t longest_alias_ = 0;
  bool after_double_dash_ = false;
  // The entry of a value-taking option with nothing read after it yet.
  std::optional<std::size_t> waiting_;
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
