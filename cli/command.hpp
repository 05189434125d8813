// The model of a command line: a root command with its options and the
// handler bound to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "platform/text.hpp"

namespace jwtmint::cli {

// A value of an option: text, or a signed 32-bit integer.
using Value = std::variant<Text, std::int32_t>;

enum class ValueKind { None, Text, Int32 };

// What the facility knows an option for; only help and version are its own.
enum class OptionRole { Plain, Version, Help };

// The option name: the first alias without its prefix ("--" or "-" or "/").
//   u"--sub" -> u"sub",  u"-s" -> u"s",  u"/h" -> u"h",  u"x" -> u"x"
Text OptionName(TextView alias);

// Validates an alias. Empty or blank: Failure "An alias cannot be null,
// empty, or consist entirely of whitespace."; holding white space:
// ArgumentFailure naming "alias", "Alias cannot contain whitespace: \"...\"".
void ValidateAlias(TextView alias);

class Option {
 public:
  Option(Text first_alias, Text description, ValueKind kind, OptionRole role = OptionRole::Plain);

  void AddAlias(Text alias);
  void SetRequired(bool required) { required_ = required; }
  void SetDefault(Value value) { default_ = std::move(value); }
  // A secret option's values are never shown (the parse diagram masks them).
  void SetSecret(bool secret) { secret_ = secret; }

  const Text& Name() const { return name_; }
  const std::vector<Text>& Aliases() const { return aliases_; }
  const Text& Description() const { return description_; }
  ValueKind Kind() const { return kind_; }
  bool TakesValue() const { return kind_ != ValueKind::None; }
  bool Required() const { return required_; }
  const std::optional<Value>& Default() const { return default_; }
  OptionRole Role() const { return role_; }
  bool IsSecret() const { return secret_; }
  bool HasAlias(TextView alias) const;

 private:
  Text name_;
  std::vector<Text> aliases_;
  Text description_;
  ValueKind kind_;
  OptionRole role_;
  bool required_ = false;
  bool secret_ = false;
  std::optional<Value> default_;
};

// Values handed to the handler, one per bound option in binding order: the
// given value (converted), the default, or nothing.
using BoundValues = std::vector<std::optional<Value>>;
// The handler returns the run's exit code: 0 when it did its work, 1 when it
// reported a failure itself.
using Handler = std::function<int(const BoundValues&)>;

// A value as text: a text unchanged, a number in decimal digits.
Text ValueText(const Value& value);

// The file-name part of a head argument: the text after its last "\" or
// "/", else after a leading drive such as "C:". Only a drive counts as a
// root here: u"\\\\server\\share" -> u"share".
TextView FileNamePart(TextView path);

// The root command's name from element 0 of the command line, by Windows
// path rules: the part after the last "\" or "/", never any part of the
// root (a drive, a share, a device), cut at its last ".", with every U+0020
// removed. A root alone gives the empty name.
//   u"C:\\tools\\jwt mint.v2.exe" -> u"jwtmint.v2"
//   u"/usr/bin/jwtmint"           -> u"jwtmint"
//   u"\\\\server\\share"          -> u""
Text CommandNameFromPath(TextView element0);

class Command {
 public:
  // Named after the running program (element 0 of the command line); the
  // name is validated as an alias and may be refused.
  explicit Command(Text description);
  // Named explicitly; validated the same way.
  Command(Text name, Text description);

  void Add(Option option) { options_.push_back(std::move(option)); }
  void SetHandler(std::vector<std::size_t> bound_options, Handler handler);

  const Text& Name() const { return name_; }
  const Text& Description() const { return description_; }
  const std::vector<Option>& Options() const { return options_; }
  const std::vector<std::size_t>& BoundOptions() const { return bound_; }
  const Handler& GetHandler() const { return handler_; }

  // Index of the option with this exact alias.
  std::optional<std::size_t> FindAlias(TextView alias) const;
  // Index of the option with this role (help or version).
  std::optional<std::size_t> FindRole(OptionRole role) const;

 private:
  Text name_;
  Text description_;
  std::vector<Option> options_;
  std::vector<std::size_t> bound_;
  Handler handler_;
};

// Adds the facility's own options after the command's: version, then help.
void AddDefaultOptions(Command& command);

}  // namespace jwtmint::cli
