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

// Decodes UTF-8 as command-line arguments are read. A well-formed encoding
// of a surrogate code point gives that lone surrogate; every other invalid
// sequence gives U+FFFD (one per maximal invalid subpart).
Text FromUtf8(std::string_view bytes);

// Decodes UTF-8 strictly, as response files are read: every invalid
// sequence, an encoded surrogate included, gives U+FFFD, one per maximal
// invalid subpart. "\xE0\x80\x80" gives three, and so does "\xED\xA0\xBD"
// (after ED the next byte must be 80..9F). `replaced`, when given, tells
// whether any U+FFFD stands for invalid bytes.
Text FromUtf8Strict(std::string_view bytes, bool* replaced = nullptr);

// Decodes UTF-8 strictly with each byte of an invalid sequence kept as its
// escape, the lone low surrogate U+DC80..U+DCFF for byte 0x80..0xFF. Valid
// UTF-8 gives no lone surrogate, so ToUtf8Unescaping gives the bytes back.
//   "a\xFFb" -> u"a\uDCFFb",  "\xED\xA0\x80" -> u"\uDCED\uDCA0\uDC80"
Text FromUtf8Escaping(std::string_view bytes);

// Encodes as UTF-8; a lone surrogate is written as U+FFFD.
std::string ToUtf8(TextView text);

// Encodes as UTF-8 with each lone U+DC80..U+DCFF written as the byte it
// stands for; every other lone surrogate is written as U+FFFD.
std::string ToUtf8Unescaping(TextView text);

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

// UTF-16 surrogate units (also usable for code points).
inline bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
inline bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// U+FFFD, which stands for what cannot be decoded or encoded.
inline constexpr char16_t kReplacementCharacter = 0xFFFD;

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
