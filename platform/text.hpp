// The program's text type and the conversions at its edges.
//
// Every text of the program is UTF-16 (code units, as counted by lengths,
// positions and edit distances). Bytes from outside are decoded once, and
// text is encoded once when it is written.
#pragma once

#include <string>
#include <string_view>

namespace jwtmint {

using Text = std::u16string;
using TextView = std::u16string_view;

// Decodes UTF-8. A well-formed encoding of a surrogate code point gives that
// lone surrogate; every other invalid sequence gives U+FFFD (one per maximal
// invalid subpart).
Text FromUtf8(std::string_view bytes);

// Encodes as UTF-8; a lone surrogate is written as U+FFFD.
std::string ToUtf8(TextView text);

// ASCII-only shorthand for fixed texts: u"..." literals are preferred, this
// is for texts built from narrow strings such as system messages.
Text FromAscii(std::string_view ascii);

// The Unicode White_Space property, for UTF-16 code units.
bool IsWhiteSpace(char16_t c);

// Trims characters with the White_Space property from both ends.
TextView TrimWhiteSpace(TextView text);

// True when the text is empty or consists of white space only.
bool IsBlank(TextView text);

// Decimal digits of a signed number.
Text ToText(long long value);

}  // namespace jwtmint
