#include "cli/command.hpp"

#include <variant>

#include "cli/messages.hpp"
#include "platform/path.hpp"

namespace jwtmint::cli {

// "--" has to be tested before "-", or u"--sub" would give u"-sub".
Text OptionName(TextView alias) {
  if (alias.starts_with(u"--")) return Text(alias.substr(2));
  if (alias.starts_with(u"-") || alias.starts_with(u"/")) return Text(alias.substr(1));
  return Text(alias);
}

void ValidateAlias(TextView alias) {
  if (IsBlank(alias)) throw messages::BlankAlias();
  for (const char16_t c : alias) {
    if (IsWhiteSpace(c)) throw messages::AliasWithWhiteSpace(alias);
  }
}

// The name is taken in the initializer list because the body moves first_alias away.
Option::Option(Text first_alias, Text description, ValueKind kind, OptionRole role)
    : name_(OptionName(first_alias)),
      description_(std::move(description)),
      kind_(kind),
      role_(role) {
  AddAlias(std::move(first_alias));
}

// A repeated alias is dropped silently. The constructor's alias stays at the front, where the
// parse diagram reads it for defaulted options.
void Option::AddAlias(Text alias) {
  ValidateAlias(alias);
  if (!HasAlias(alias)) aliases_.push_back(std::move(alias));
}

bool Option::HasAlias(TextView alias) const {
  for (const auto& a : aliases_) {
    if (a == alias) return true;
  }
  return false;
}

Text ValueText(const Value& value) {
  if (const auto* text = std::get_if<Text>(&value)) return *text;
  return ToText(std::get<std::int32_t>(value));
}

TextView FileNamePart(TextView path) {
  const auto separator = path.find_last_of(u"\\/");
  if (separator != TextView::npos) return path.substr(separator + 1);
  if (path.size() >= 2 && path[1] == u':' &&
      ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'))) {
    return path.substr(2);  // a drive such as "C:" is root, never the name
  }
  return path;
}

Text CommandNameFromPath(TextView element0) {
  const TextView name = platform::WithoutExtension(platform::WindowsFileName(element0));
  Text result;
  result.reserve(name.size());
  for (const char16_t c : name) {
    if (c != u' ') result.push_back(c);
  }
  return result;
}

Command::Command(Text name, Text description)
    : name_(std::move(name)), description_(std::move(description)) {
  ValidateAlias(name_);
}

// The first match wins, so a command's own option takes precedence over a default option with the
// same alias that was appended later.
std::optional<std::size_t> Command::FindAlias(TextView alias) const {
  for (std::size_t i = 0; i < options_.size(); ++i) {
    if (options_[i].HasAlias(alias)) return i;
  }
  return std::nullopt;
}

void AddDefaultOptions(Command& command) {
  command.Add(
      Option(u"--version", u"Show version information", ValueKind::None, OptionRole::Version));
  // Starting with "-h" makes the option's name u"h"; the other spellings are aliases only.
  Option help(u"-h", u"Show help and usage information", ValueKind::None, OptionRole::Help);
  for (const char16_t* alias : {u"/h", u"--help", u"-?", u"/?"}) help.AddAlias(alias);
  command.Add(std::move(help));
}

}  // namespace jwtmint::cli
