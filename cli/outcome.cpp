#include "cli/outcome.hpp"

#include <utility>

#include "cli/directives.hpp"
#include "cli/help.hpp"
#include "cli/int32.hpp"
#include "cli/reader.hpp"
#include "cli/report.hpp"
#include "cli/suggest.hpp"
#include "cli/typo.hpp"
#include "cli/validate.hpp"
#include "platform/failure.hpp"

namespace jwtmint::cli {
namespace {

using platform::Stream;

bool VersionHasError(const Command& command, const ParsedCommandLine& parsed) {
  for (const auto& error : parsed.errors) {
    if (error.item != ErrorItem::Entry) continue;
    const Option& option = command.Options()[parsed.entries[error.entry].option];
    if (option.Role() == OptionRole::Version) return true;
  }
  return false;
}

// The values of the options of a command line without errors: the given
// value, converted; the default; or none. The given texts are moved out.
Values BindValues(const Command& command, ParsedCommandLine& parsed) {
  std::vector<std::optional<Value>> values;
  values.reserve(command.Options().size());
  for (std::size_t i = 0; i < command.Options().size(); ++i) {
    const Option& option = command.Options()[i];
    OptionEntry* entry = parsed.EntryOf(i);
    if (!option.TakesValue()) {
      values.emplace_back();
    } else if (entry == nullptr || entry->defaulted) {
      values.push_back(option.Default());
    } else if (option.Kind() == ValueKind::Int32) {
      values.emplace_back(ParseInt32(entry->values.front()).value);
    } else {
      values.emplace_back(std::move(entry->values.front()));
    }
  }
  return Values(std::move(values));
}

Outcome Taken(OutcomeKind kind, int exit_code, Text text = Text()) {
  Outcome outcome;
  outcome.kind = kind;
  outcome.exit_code = exit_code;
  outcome.text = std::move(text);
  return outcome;
}

Outcome ErrorReport(ParsedCommandLine& parsed, Text suggestions) {
  Outcome outcome = Taken(OutcomeKind::ErrorReport, 1);
  outcome.suggestions = std::move(suggestions);
  for (ParseError& error : parsed.errors) outcome.errors.push_back(std::move(error.message));
  return outcome;
}

// Steps 3 to 9 of the order of steps.
Outcome TakeOver(const Command& command, ParsedCommandLine& parsed, const Launch& launch) {
  if (parsed.HasDirective(u"parse")) {
    return Taken(OutcomeKind::ParseDiagram, parsed.errors.empty() ? 0 : 1,
                 ParseDiagram(command, parsed));
  }
  if (parsed.HasDirective(u"suggest")) {
    return Taken(OutcomeKind::Completions, 0, Completions(command, parsed, launch.element0));
  }
  Text suggestions = parsed.unmatched.empty() ? Text() : TypoSuggestions(parsed);
  if (parsed.version_read && VersionHasError(command, parsed)) {
    return ErrorReport(parsed, std::move(suggestions));
  }
  Outcome outcome;
  if (parsed.version_read) {
    outcome = Taken(OutcomeKind::Version, 0, launch.version);
  } else if (parsed.help_read) {
    outcome = Taken(OutcomeKind::Help, 0);
  } else if (!parsed.errors.empty()) {
    return ErrorReport(parsed, std::move(suggestions));
  } else {
    outcome = Taken(OutcomeKind::RunHandler, 0);
    outcome.values = BindValues(command, parsed);
  }
  outcome.suggestions = std::move(suggestions);
  return outcome;
}

// Writes an outcome other than the unhandled failure.
int WriteTakenOver(const Outcome& outcome, const Command& command, platform::Console& console) {
  if (!outcome.suggestions.empty()) console.Write(Stream::Out, outcome.suggestions);
  switch (outcome.kind) {
    case OutcomeKind::ParseDiagram:
    case OutcomeKind::Version:
      console.WriteLine(Stream::Out, outcome.text);
      break;
    case OutcomeKind::Completions:
      console.Write(Stream::Out, outcome.text);
      break;
    case OutcomeKind::Help:
      WriteHelp(console, command);
      break;
    case OutcomeKind::ErrorReport:
      WriteErrorReport(console, command, outcome.errors);
      break;
    case OutcomeKind::RunHandler:
      return command.GetHandler() ? command.GetHandler()(outcome.values, console) : 0;
    case OutcomeKind::UnhandledFailure:
      break;
  }
  return outcome.exit_code;
}

}  // namespace

ParsedCommandLine ReadCommandLine(const Command& command, const Launch& launch) {
  ReadSettings settings;
  settings.argument_paths = launch.argument_paths;
  ParsedCommandLine parsed = ReadArguments(command, launch.arguments, settings);
  // Before any text is made of them: suggestions can make a word secret.
  SuggestForUnmatched(command, parsed);
  // With help read this only adds the errors of unmatched arguments.
  Validate(command, parsed);
  return parsed;
}

Outcome Decide(const Command& command, ParsedCommandLine parsed, const Launch& launch) {
  try {
    return TakeOver(command, parsed, launch);
  } catch (const std::exception& failure) {
    return UnhandledOutcome(failure);
  }
}

Outcome UnhandledOutcome(const std::exception& failure) {
  return Taken(OutcomeKind::UnhandledFailure, 1, DescribeFailure(failure));
}

int WriteOutcome(const Outcome& outcome, const Command& command, platform::Console& console) {
  if (outcome.kind != OutcomeKind::UnhandledFailure) {
    try {
      return WriteTakenOver(outcome, command, console);
    } catch (const std::exception& failure) {
      return WriteOutcome(UnhandledOutcome(failure), command, console);
    }
  }
  WriteUnhandledReport(console, outcome.text);
  return outcome.exit_code;
}

}  // namespace jwtmint::cli
