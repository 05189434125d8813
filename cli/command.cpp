#include "cli/command.hpp"

#include "platform/failure.hpp"
#include "platform/process.hpp"

namespace jwtmint::cli {

Text OptionName(TextView alias) {
  if (alias.starts_with(u"--")) return Text(alias.substr(2));
  if (alias.starts_with(u"-") || alias.starts_with(u"/")) return Text(alias.substr(1));
  return Text(alias);
}

void ValidateAlias(TextView alias) {
  if (IsBlank(alias)) {
    throw Failure(u"An alias cannot be null, empty, or consist entirely of whitespace.");
  }
  for (const char16_t c : alias) {
    if (IsWhiteSpace(c)) {
      throw ArgumentFailure(u"Alias cannot contain whitespace: \"" + Text(alias) + u"\"", u"alias");
    }
  }
}

Option::Option(Text first_alias, Text description, ValueKind kind, OptionRole role)
    : name_(OptionName(first_alias)),
      description_(std::move(description)),
      kind_(kind),
      role_(role) {
  AddAlias(std::move(first_alias));
}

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

Text CommandNameFromPath(TextView element0) {
  TextView name = element0;
  const auto separator = name.find_last_of(u"\\/");
  if (separator != TextView::npos) {
    name.remove_prefix(separator + 1);
  } else if (name.size() >= 2 && name[1] == u':' &&
             ((name[0] >= u'A' && name[0] <= u'Z') || (name[0] >= u'a' && name[0] <= u'z'))) {
    name.remove_prefix(2);  // a drive such as "C:" is root, never the name
  }
  const auto dot = name.find_last_of(u'.');
  if (dot != TextView::npos) name = name.substr(0, dot);
  Text result;
  result.reserve(name.size());
  for (const char16_t c : name) {
    if (c != u' ') result.push_back(c);
  }
  return result;
}

Command::Command(Text description)
    : Command(CommandNameFromPath(platform::CommandLineElement0()), std::move(description)) {}

Command::Command(Text name, Text description)
    : name_(std::move(name)), description_(std::move(description)) {
  ValidateAlias(name_);
}

void Command::SetHandler(std::vector<std::size_t> bound_options, Handler handler) {
  bound_ = std::move(bound_options);
  handler_ = std::move(handler);
}

std::optional<std::size_t> Command::FindAlias(TextView alias) const {
  for (std::size_t i = 0; i < options_.size(); ++i) {
    if (options_[i].HasAlias(alias)) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> Command::FindRole(OptionRole role) const {
  for (std::size_t i = 0; i < options_.size(); ++i) {
    if (options_[i].Role() == role) return i;
  }
  return std::nullopt;
}

void AddDefaultOptions(Command& command) {
  command.Add(
      Option(u"--version", u"Show version information", ValueKind::None, OptionRole::Version));
  Option help(u"-h", u"Show help and usage information", ValueKind::None, OptionRole::Help);
  for (const char16_t* alias : {u"/h", u"--help", u"-?", u"/?"}) help.AddAlias(alias);
  command.Add(std::move(help));
}

}  // namespace jwtmint::cli
