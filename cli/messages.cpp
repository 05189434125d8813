#include "cli/messages.hpp"

namespace jwtmint::cli::messages {
namespace {

// The name of the signed 32-bit integer type in messages.
constexpr TextView kInt32TypeName = u"std::int32_t";

Text Quoted(TextView text) { return u"'" + Text(text) + u"'"; }

}  // namespace

Failure BlankAlias() {
  return Failure(u"An alias cannot be null, empty, or consist entirely of whitespace.");
}

ArgumentFailure AliasWithWhiteSpace(TextView alias) {
  return ArgumentFailure(u"Alias cannot contain whitespace: \"" + Text(alias) + u"\"",
                         Text(u"alias"));
}

Text RequiredOptionMissing(TextView first_alias) {
  return u"Option " + Quoted(first_alias) + u" is required.";
}

Text ValueMissing(TextView spelling) {
  return u"Required argument missing for option: " + Quoted(spelling) + u".";
}

Text SeveralValues(TextView spelling, std::size_t count) {
  return u"Option " + Quoted(spelling) + u" expects a single argument but " +
         ToText(static_cast<long long>(count)) + u" were provided.";
}

Text VersionCombined(TextView spelling) {
  return Text(spelling) + u" option cannot be combined with other arguments.";
}

Text NotAnInt32(TextView value, TextView first_alias) {
  return u"Cannot parse argument " + Quoted(value) + u" for option " + Quoted(first_alias) +
         u" as expected type " + Quoted(kInt32TypeName) + u".";
}

Text Unrecognized(TextView argument) {
  return u"Unrecognized command or argument " + Quoted(argument) + u".";
}

Text ResponseFileNotFound(TextView path) {
  return u"Response file not found " + Quoted(path) + u".";
}

Text ResponseFileUnreadable(TextView path, TextView reason) {
  return u"Error reading response file " + Quoted(path) + u": " + Text(reason);
}

Text ResponseFileRefersToItself(TextView path, TextView file) {
  return ResponseFileUnreadable(path, u"The response file " + Quoted(file) + u" refers to itself.");
}

FormatFailure NotInCorrectFormat(TextView text) {
  return FormatFailure(u"The input string " + Quoted(text) + u" was not in a correct format.");
}

OverflowFailure Int32OutOfRange() {
  return OverflowFailure(u"Value was either too large or too small for " + Text(kInt32TypeName) +
                         u".");
}

Text NotMatched(TextView argument) {
  return Quoted(argument) + u" was not matched. Did you mean one of the following?";
}

TextView UnhandledFailureHead() { return u"Unhandled exception: "; }

}  // namespace jwtmint::cli::messages
