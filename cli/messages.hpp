// Every fixed text of the facility's errors and reports, with the words it
// shows; the parse errors are texts, the rest failures raised.
#pragma once

#include <cstddef>

#include "platform/failure.hpp"
#include "platform/text.hpp"

namespace jwtmint::cli::messages {

// Alias checks.
Failure BlankAlias();
ArgumentFailure AliasWithWhiteSpace(TextView alias);

// Parse errors, in the order in which validation makes them.
Text RequiredOptionMissing(TextView first_alias);
Text ValueMissing(TextView spelling);
Text SeveralValues(TextView spelling, std::size_t count);
Text VersionCombined(TextView spelling);
Text NotAnInt32(TextView value, TextView first_alias);
Text Unrecognized(TextView argument);

// Response files; `path` as the argument named it, `file` the nested one.
Text ResponseFileNotFound(TextView path);
Text ResponseFileUnreadable(TextView path, TextView reason);
Text ResponseFileRefersToItself(TextView path, TextView file);

// The conversion of a text to a signed 32-bit integer.
FormatFailure NotInCorrectFormat(TextView text);
OverflowFailure Int32OutOfRange();

// The head of an unmatched argument's typo suggestions.
Text NotMatched(TextView argument);

// The head of the unhandled-failure report, before the failure's full text.
TextView UnhandledFailureHead();

}  // namespace jwtmint::cli::messages
