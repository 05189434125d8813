/*
 * Collects parse errors by walking the options, then the entries, then the unmatched arguments; it
 * appends to the list and never clears it. EntryError tests one entry through a chain of early
 * returns, so later tests can rely on what earlier ones ruled out. It looks at other entries for
 * the version option alone, through AnotherOptionGiven.
 */
#include "cli/validate.hpp"

#include <optional>

#include "cli/int32.hpp"
#include "cli/messages.hpp"

namespace jwtmint::cli {
namespace {

// An entry that exists through its default does not count, so defaults never clash with the
// version option.
bool AnotherOptionGiven(const ParsedCommandLine& parsed, std::size_t option) {
  for (const auto& entry : parsed.entries) {
    if (!entry.defaulted && entry.option != option) return true;
  }
  return false;
}

// The first error that applies to a given entry, if any.
std::optional<ParseError> EntryError(const Command& command, const ParsedCommandLine& parsed,
                                     std::size_t index) {
  const OptionEntry& entry = parsed.entries[index];
  const Option& option = command.Options()[entry.option];
  // Must come before the number test, whose front() needs at least one value.
  if (option.TakesValue() && entry.values.empty()) {
    return ParseError{messages::ValueMissing(entry.spelling), ErrorItem::Entry, index};
  }
  if (entry.values.size() > 1) {
    return ParseError{messages::SeveralValues(entry.spelling, entry.values.size()),
                      ErrorItem::Entry, index};
  }
  if (option.Role() == OptionRole::Version && AnotherOptionGiven(parsed, entry.option)) {
    return ParseError{messages::VersionCombined(entry.spelling), ErrorItem::Entry, index};
  }
  // Here an option that takes a value has exactly one.
  if (option.Kind() == ValueKind::Int32 &&
      ParseInt32(entry.values.front()).status != Int32Status::Ok) {
    // Either mark is enough to hide the value: the option's own, or that of value 0, the one value
    // left here.
    const bool secret = option.IsSecret() || entry.IsSecretValue(0);
    return ParseError{
        messages::NotAnInt32(Shown(entry.values.front(), secret), option.Aliases().front()),
        ErrorItem::EntryValue, index};
  }
  return std::nullopt;
}

}  // namespace

void Validate(const Command& command, ParsedCommandLine& parsed) {
  if (!parsed.help_read) {
    for (std::size_t i = 0; i < command.Options().size(); ++i) {
      const Option& option = command.Options()[i];
      if (option.Required() && parsed.EntryOf(i) == nullptr) {
        parsed.errors.push_back(
            {messages::RequiredOptionMissing(option.Aliases().front()), ErrorItem::Command, 0});
      }
    }
    for (std::size_t i = 0; i < parsed.entries.size(); ++i) {
      // Defaults skip every test in EntryError, the number conversion included.
      if (parsed.entries[i].defaulted) continue;
      if (auto error = EntryError(command, parsed, i)) parsed.errors.push_back(std::move(*error));
    }
  }
  for (std::size_t i = 0; i < parsed.unmatched.size(); ++i) {
    const TextView shown = Shown(parsed.unmatched[i], parsed.IsSecretUnmatched(i));
    parsed.errors.push_back({messages::Unrecognized(shown), ErrorItem::Command, 0});
  }
}

}  // namespace jwtmint::cli
