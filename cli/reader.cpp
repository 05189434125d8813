#include "cli/reader.hpp"

namespace jwtmint::cli {

// Minimal reading: names and values as separate arguments only.
ParsedCommandLine ReadArguments(const Command& command, const std::vector<Text>& arguments,
                                const ReadSettings&) {
  ParsedCommandLine parsed;
  parsed.command_text = command.Name();
  std::optional<std::size_t> waiting;
  for (const Text& argument : arguments) {
    const auto option = command.FindAlias(argument);
    if (option && !waiting) {
      const Option& o = command.Options()[*option];
      if (o.Role() == OptionRole::Help) parsed.help_read = true;
      if (o.Role() == OptionRole::Version) parsed.version_read = true;
      std::size_t entry = parsed.entries.size();
      for (std::size_t i = 0; i < parsed.entries.size(); ++i) {
        if (parsed.entries[i].option == *option) entry = i;
      }
      if (entry == parsed.entries.size()) parsed.entries.push_back({*option, argument, {}, false});
      parsed.tokens.push_back({argument, TokenKind::Option, entry});
      if (o.TakesValue()) waiting = entry;
      continue;
    }
    if (waiting) {
      parsed.entries[*waiting].values.push_back(argument);
      parsed.tokens.push_back({argument, TokenKind::OptionValue, *waiting});
      waiting.reset();
      continue;
    }
    parsed.unmatched.push_back(argument);
    parsed.tokens.push_back({argument, TokenKind::Unmatched, 0});
  }
  if (!parsed.help_read) {
    for (std::size_t i = 0; i < command.Options().size(); ++i) {
      const Option& o = command.Options()[i];
      if (o.Default() && parsed.EntryOf(i) == nullptr) {
        Text text = std::holds_alternative<Text>(*o.Default())
                        ? std::get<Text>(*o.Default())
                        : ToText(std::get<std::int32_t>(*o.Default()));
        parsed.entries.push_back({i, o.Aliases().front(), {std::move(text)}, true});
      }
    }
  }
  return parsed;
}

std::vector<Text> SplitWords(TextView) { return {}; }

}  // namespace jwtmint::cli
