// Compact JSON for the token's two flat objects.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/text.hpp"

namespace jwtmint::token {

// The characters of a JSON string value, without the quotation marks, as
// UTF-8. Quotation mark, backslash and the five short escapes (\b \t \n \f
// \r) are written with a backslash; other controls, U+007F, U+FEFF and the
// BMP characters of the categories Cc, Co, Cn, Zl, Zp and Zs as "\u" and
// four upper-case hex digits; a character above U+FFFF as its two escaped
// surrogates; a lone surrogate as "\uFFFD"; everything else as itself.
//   u"a\"b"     -> a\"b
//   u"\u00A0"   -> \u00A0
//   u"\u00E9"   -> "\xC3\xA9"
//   u"\U0001F600" -> \uD83D\uDE00
std::string EscapeJsonString(TextView text);
// The same, appended to out.
void AppendEscapedJsonString(std::string& out, TextView text);

// Builds one object, members in the order they are added; no blanks.
class JsonObject {
 public:
  void AddString(TextView name, TextView value);
  void AddInteger(TextView name, std::int64_t value);
  // Room for this many bytes in all, so that a long value is not moved.
  void Reserve(std::size_t size) { text_.reserve(size); }
  // The finished text, "{...}".
  std::string ToJson() const& { return text_ + "}"; }
  // The same, taking the text over.
  std::string ToJson() && {
    text_ += '}';
    return std::move(text_);
  }

 private:
  void AddName(TextView name);
  std::string text_ = "{";
};

}  // namespace jwtmint::token
