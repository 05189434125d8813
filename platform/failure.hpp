// Failures travel as exceptions. Every failure carries the text it was
// raised with; an argument failure may also name the argument, which the
// message then shows as a suffix " (Parameter 'name')".
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text.hpp"

namespace jwtmint {

// The one place where a failure's message is composed.
Text ComposeMessage(TextView text, const std::optional<Text>& parameter);

class Failure : public std::exception {
 public:
  explicit Failure(Text text);

  // The message a user sees: the text, and for an argument failure the
  // parameter suffix.
  const Text& Message() const noexcept { return message_; }

  // The failure's kind, as shown by the unhandled-failure reports.
  virtual std::string_view Kind() const noexcept { return "jwtmint::Failure"; }

  // The message as UTF-8.
  const char* what() const noexcept override { return what_.c_str(); }

 protected:
  Failure(TextView text, const std::optional<Text>& parameter);

 private:
  Text message_;
  std::string what_;
};

// A failure caused by one argument, optionally naming it.
class ArgumentFailure : public Failure {
 public:
  ArgumentFailure(Text text, std::optional<Text> parameter);
  std::string_view Kind() const noexcept override { return "jwtmint::ArgumentFailure"; }
};

// An input or output operation failed; the text is the system's message.
class IoFailure : public Failure {
 public:
  explicit IoFailure(Text text) : Failure(std::move(text)) {}
  std::string_view Kind() const noexcept override { return "jwtmint::IoFailure"; }
};

// A text that should hold a number has the wrong form.
class FormatFailure : public Failure {
 public:
  explicit FormatFailure(Text text) : Failure(std::move(text)) {}
  std::string_view Kind() const noexcept override { return "jwtmint::FormatFailure"; }
};

// A number does not fit its type.
class OverflowFailure : public Failure {
 public:
  explicit OverflowFailure(Text text) : Failure(std::move(text)) {}
  std::string_view Kind() const noexcept override { return "jwtmint::OverflowFailure"; }
};

// "Kind: message", the full text of a failure as the unhandled-failure
// reports show it.
Text DescribeFailure(const std::exception& failure);

}  // namespace jwtmint
