#include "cli/invoke.hpp"

#include <utility>

#include "cli/directives.hpp"
#include "cli/help.hpp"
#include "cli/int32.hpp"
#include "cli/parsed.hpp"
#include "cli/reader.hpp"
#include "cli/registration.hpp"
#include "cli/report.hpp"
#include "cli/validate.hpp"

namespace jwtmint::cli {
namespace {

using platform::Stream;

bool VersionHasError(const Command& command, const ParsedCommandLine& parsed) {
  const auto version = command.FindRole(OptionRole::Version);
  for (const auto& error : parsed.errors) {
    if (error.item == ErrorItem::Entry && version &&
        parsed.entries[error.entry].option == *version) {
      return true;
    }
  }
  return false;
}

// The values of the bound options: the given value, converted; the default;
// or nothing. The given texts are moved out: nothing reads them afterwards.
BoundValues BindValues(const Command& command, ParsedCommandLine& parsed) {
  BoundValues values;
  for (const std::size_t index : command.BoundOptions()) {
    const Option& option = command.Options()[index];
    OptionEntry* entry = parsed.EntryOf(index);
    if (entry == nullptr || entry->defaulted || entry->values.empty()) {
      values.push_back(option.Default());
    } else if (option.Kind() == ValueKind::Int32) {
      values.emplace_back(ParseInt32(entry->values.front()).value);
    } else {
      values.emplace_back(std::move(entry->values.front()));
    }
  }
  return values;
}

}  // namespace

int Invoke(Command command, const std::vector<Text>& arguments, platform::Console& console,
           const std::vector<Text>& argument_paths) {
  AddDefaultOptions(command);
  ReadSettings settings;
  settings.argument_paths = argument_paths;
  ParsedCommandLine parsed = ReadArguments(command, arguments, settings);
  // Before any text is made of them: suggestions can make a word secret.
  SuggestForUnmatched(command, parsed);
  // With help read this only adds the errors of unmatched arguments.
  Validate(command, parsed);

  try {
    ApplyEnvDirectives(parsed);
    RegisterCompletion(command);
    if (parsed.HasDirective(u"parse")) {
      console.WriteLine(Stream::Out, ParseDiagram(command, parsed));
      return parsed.errors.empty() ? 0 : 1;
    }
    if (parsed.HasDirective(u"suggest")) {
      console.Write(Stream::Out, Completions(command, parsed));
      return 0;
    }
    if (!parsed.unmatched.empty()) {
      const Text suggestions = TypoSuggestions(parsed);
      if (!suggestions.empty()) console.Write(Stream::Out, suggestions);
    }
    if (parsed.version_read) {
      if (VersionHasError(command, parsed)) return WriteErrorReport(console, command, parsed);
      console.WriteLine(Stream::Out, VersionText());
      return 0;
    }
    if (parsed.help_read) {
      WriteHelp(console, command);
      return 0;
    }
    if (!parsed.errors.empty()) return WriteErrorReport(console, command, parsed);
    if (!command.GetHandler()) return 0;
    BoundValues values = BindValues(command, parsed);
    // Nothing reads the parsed command line from here on: its texts go now.
    parsed = ParsedCommandLine();
    return command.GetHandler()(values);
  } catch (const std::exception& failure) {
    return WriteUnhandledReport(console, failure);
  }
}

}  // namespace jwtmint::cli
