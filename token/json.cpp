#include "token/json.hpp"

#include <algorithm>
#include <iterator>

#include "platform/scan.hpp"

namespace jwtmint::token {
namespace {

struct Range {
  char16_t first;
  char16_t last;
};

constexpr Range kEscapedRanges[] = {
#include "token/json_escape_ranges.inc"
};

// Finds the last range that starts at or before c, then tests its end. The binary search needs the
// table sorted by first, without overlaps.
bool InEscapedRange(char16_t c) {
  const Range* end = std::end(kEscapedRanges);
  const Range* it =
      std::upper_bound(std::begin(kEscapedRanges), end, c,
                       [](char16_t value, const Range& r) { return value < r.first; });
  return it != std::begin(kEscapedRanges) && c <= std::prev(it)->last;
}

void AppendEscape(std::string& out, char16_t c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
}

// Expects c at or above 0x80 and no surrogate, which the caller has sorted out by then. U+20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, char16_t c) {
  if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

// Printable ASCII but the quotation mark and the backslash.
constexpr auto kPlainAscii = [](auto c) {
  return (c >= 0x20) & (c < 0x7F) & (c != 0x22) & (c != 0x5C);
};

void AppendEscapedJsonString(std::string& out, TextView text) {
  out.reserve(out.size() + text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A run of printable ASCII that needs no escape is copied as it is.
    const std::size_t end = i + scan::PassingPrefix(text.data() + i, text.size() - i, kPlainAscii);
    if (end > i) {
      const std::size_t at = out.size();
      out.resize(at + (end - i));
      char* dst = out.data() + at;
      for (std::size_t k = i; k < end; ++k) *dst++ = static_cast<char>(text[k]);
      if (end == text.size()) break;
      i = end;
    }
    const char16_t c = text[i];
    switch (c) {
      case u'"':
        out += "\\\"";
        continue;
      case u'\\':
        out += "\\\\";
        continue;
      case u'\b':
        out += "\\b";
        continue;
      case u'\t':
        out += "\\t";
        continue;
      case u'\n':
        out += "\\n";
        continue;
      case u'\f':
        out += "\\f";
        continue;
      case u'\r':
        out += "\\r";
        continue;
      default:
        break;
    }
    if (c < 0x20 || c == 0x7F) {
      AppendEscape(out, c);
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      AppendEscape(out, c);
      AppendEscape(out, text[++i]);
    } else if (IsSurrogate(c)) {
      AppendEscape(out, kReplacementCharacter);
    } else if (c == 0xFEFF || InEscapedRange(c)) {
      AppendEscape(out, c);
    } else {
      AppendUtf8(out, c);
    }
  }
}

std::string EscapeJsonString(TextView text) {
  std::string out;
  AppendEscapedJsonString(out, text);
  return out;
}

void JsonObject::AddName(TextView name) {
  // The opening brace is the first character, so a length above 1 means a member is already there.
  // Repeated names are not detected.
  if (text_.size() > 1) text_ += ',';
  text_ += '"';
  AppendEscapedJsonString(text_, name);
  text_ += "\":";
}

void JsonObject::AddString(TextView name, TextView value) {
  AddName(name);
  text_ += '"';
  AppendEscapedJsonString(text_, value);
  text_ += '"';
}

void JsonObject::AddInteger(TextView name, std::int64_t value) {
  AddName(name);
  // Written without quotation marks, so it reads as a JSON number.
  text_ += ToUtf8(ToText(value));
}

}  // namespace jwtmint::token
