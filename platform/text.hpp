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
// Inline, since reading long texts asks it of every character.
inline bool IsWhiteSpace(char16_t c) {
  if (c < 0x80) return c == 0x0020 || (c >= 0x0009 && c <= 0x000D);
  return c == 0x0085 || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Trims characters with the White_Space property from both ends.
TextView TrimWhiteSpace(TextView text);

// True when the text is empty or consists of white space only.
bool IsBlank(TextView text);

// Appends a code point (at most U+10FFFF) as one or two UTF-16 units.
void AppendCodePoint(Text& out, char32_t code_point);

// Compares by character code with ASCII letters folded to upper case:
// negative, zero or positive.
int CompareIgnoringAsciiCase(TextView a, TextView b);

// The character with an ASCII lower-case letter made upper case.
inline char16_t AsciiUpper(char16_t c) {
  return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// Decimal digits of a signed number.
Text ToText(long long value);

}  // namespace jwtmint
