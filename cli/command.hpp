// The model of a command line: a root command with its options and the
// handler that reads their values.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "platform/console.hpp"
#include "platform/text.hpp"

namespace jwtmint::cli {

// A value of an option: text, or a signed 32-bit integer.
using Value = std::variant<Text, std::int32_t>;

enum class ValueKind { None, Text, Int32 };

// The types an option's value can have.
template <typename T>
concept OptionValue = std::same_as<T, Text> || std::same_as<T, std::int32_t>;

template <OptionValue T>
constexpr ValueKind KindOf() {
  return std::same_as<T, Text> ? ValueKind::Text : ValueKind::Int32;
}

// What the facility knows an option for; only help and version are its own.
enum class OptionRole { Plain, Version, Help };

// The option name: the first alias without its prefix ("--" or "-" or "/").
//   u"--sub" -> u"sub",  u"-s" -> u"s",  u"/h" -> u"h",  u"x" -> u"x"
Text OptionName(TextView alias);

// Validates an alias. Empty or blank: Failure "An alias cannot be null,
// empty, or consist entirely of whitespace."; holding white space:
// ArgumentFailure naming "alias", "Alias cannot contain whitespace: \"...\"".
void ValidateAlias(TextView alias);

// An option as the facility reads, checks and shows it.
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

// An option that takes one value of type T, while it is being built.
// Command::Add takes it and gives the handle that its value is read by.
template <OptionValue T>
class ValueOption {
 public:
  ValueOption(Text first_alias, Text description)
      : option_(std::move(first_alias), std::move(description), KindOf<T>()) {}

  void AddAlias(Text alias) { option_.AddAlias(std::move(alias)); }
  void SetRequired(bool required) { option_.SetRequired(required); }
  void SetDefault(T value) { option_.SetDefault(Value(std::move(value))); }
  void SetSecret(bool secret) { option_.SetSecret(secret); }

 private:
  friend class Command;
  Option option_;
};

// The handle of an option added to a command, by which the handler reads
// that option's value as a T.
template <OptionValue T>
class OptionId {
 public:
  std::size_t Index() const { return index_; }

 private:
  friend class Command;
  explicit OptionId(std::size_t index) : index_(index) {}
  std::size_t index_;
};

// The values the handler receives, one per option of the command (by its
// index): the given value, converted; the default; or none.
class Values {
 public:
  Values() = default;
  explicit Values(std::vector<std::optional<Value>> values) : values_(std::move(values)) {}

  // The value of an option that has one whenever the handler runs: a
  // required option, or one with a default. Raises std::bad_optional_access
  // for an option without a value.
  template <OptionValue T>
  const T& Get(OptionId<T> option) const {
    return std::get<T>(values_.at(option.Index()).value());
  }

  // The value, or none when the option was not given and has no default.
  template <OptionValue T>
  std::optional<T> Find(OptionId<T> option) const {
    const std::optional<Value>& value = values_.at(option.Index());
    return value ? std::optional<T>(std::get<T>(*value)) : std::nullopt;
  }

 private:
  std::vector<std::optional<Value>> values_;
};

// The handler gets the values and the console that the invocation was
// given, and returns the run's exit code: 0 when it did its work, 1 when it
// reported a failure itself.
using Handler = std::function<int(const Values& values, platform::Console& console)>;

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
  // The name is validated as an alias and may be refused (ValidateAlias).
  Command(Text name, Text description);

  // Adds an option whose value the handler reads by the handle returned.
  template <OptionValue T>
  OptionId<T> Add(ValueOption<T> option) {
    options_.push_back(std::move(option.option_));
    return OptionId<T>(options_.size() - 1);
  }
  // Adds an option that no handler reads by a handle.
  void Add(Option option) { options_.push_back(std::move(option)); }
  void SetHandler(Handler handler) { handler_ = std::move(handler); }

  const Text& Name() const { return name_; }
  const Text& Description() const { return description_; }
  const std::vector<Option>& Options() const { return options_; }
  const Handler& GetHandler() const { return handler_; }

  // Index of the option with this exact alias.
  std::optional<std::size_t> FindAlias(TextView alias) const;

 private:
  Text name_;
  Text description_;
  std::vector<Option> options_;
  Handler handler_;
};

// Adds the facility's own options after the command's: version, then help.
void AddDefaultOptions(Command& command);

}  // namespace jwtmint::cli
