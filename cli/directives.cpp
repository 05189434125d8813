#include "cli/directives.hpp"

#include "cli/int32.hpp"
#include "platform/environment.hpp"

namespace jwtmint::cli {
namespace {

// A command error concerns the whole line, so its entry index is ignored; other errors have to
// match the index as well.
bool HasError(const ParsedCommandLine& parsed, ErrorItem item, std::size_t entry = 0) {
  for (const auto& error : parsed.errors) {
    if (error.item != item) continue;
    if (item == ErrorItem::Command || error.entry == entry) return true;
  }
  return false;
}

Text ValueItem(const Option& option, const OptionEntry& entry, bool has_error) {
  Text item = has_error ? u"!<" : u"<";
  const auto secret = [&](std::size_t i) { return option.IsSecret() || entry.IsSecretValue(i); };
  if (entry.values.size() == 1 && option.Kind() == ValueKind::Int32 && !secret(0)) {
    const Int32Result converted = ParseInt32(entry.values.front());
    if (converted.status == Int32Status::Ok) return item + ToText(converted.value) + u">";
  }
  for (std::size_t i = 0; i < entry.values.size(); ++i) {
    if (i > 0) item += u"> <";
    item += Shown(entry.values[i], secret(i));
  }
  return item + u">";
}

// The marks go before the bracket, "!" ahead of "*", while a value error is marked inside it, as
// in u"[ --expiry !<abc> ]".
Text EntryItem(const Command& command, const ParsedCommandLine& parsed, std::size_t index) {
  const OptionEntry& entry = parsed.entries[index];
  const Option& option = command.Options()[entry.option];
  Text item;
  if (HasError(parsed, ErrorItem::Entry, index)) item += u'!';
  if (entry.defaulted) item += u'*';
  item += u"[ ";
  item += entry.defaulted ? option.Aliases().front() : entry.spelling;
  if (option.TakesValue() && !entry.values.empty()) {
    item += u' ';
    item += ValueItem(option, entry, HasError(parsed, ErrorItem::EntryValue, index));
  }
  return item + u" ]";
}

}  // namespace

void ApplyEnvDirectives(const ParsedCommandLine& parsed) {
  for (const auto& directive : parsed.directives) {
    if (directive.name != u"env" || !directive.value) continue;
    // Set as given: a path keeps naming the same file.
    const TextView assignment = directive.path_value ? *directive.path_value : *directive.value;
    const auto equals = assignment.find(u'=');
    if (equals == TextView::npos) continue;
    const TextView name = TrimWhiteSpace(assignment.substr(0, equals));
    if (name.empty()) continue;
    platform::SetVariable(Text(name), Text(TrimWhiteSpace(assignment.substr(equals + 1))));
  }
}

Text ParseDiagram(const Command& command, const ParsedCommandLine& parsed) {
  Text line;
  if (HasError(parsed, ErrorItem::Command)) line += u'!';
  line += u"[ ";
  line += parsed.command_text;
  // Given entries in order of first appearance, then the defaulted ones.
  for (const bool defaulted : {false, true}) {
    for (std::size_t i = 0; i < parsed.entries.size(); ++i) {
      if (parsed.entries[i].defaulted != defaulted) continue;
      line += u' ';
      line += EntryItem(command, parsed, i);
    }
  }
  line += u" ]";
  if (!parsed.unmatched.empty()) {
    line += u"   ?\?\?-->";  // escaped: not a trigraph
    for (std::size_t i = 0; i < parsed.unmatched.size(); ++i) {
      line += u' ';
      line += Shown(parsed.unmatched[i], parsed.IsSecretUnmatched(i));
    }
  }
  return line;
}

}  // namespace jwtmint::cli
