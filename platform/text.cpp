#include "platform/text.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/scan.hpp"

namespace jwtmint {
namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Writes the code point (at most U+10FFFF) at `o` as one or two UTF-16
// units; returns the end of what it wrote.
char16_t* PutCodePoint(char16_t* o, char32_t code_point) {
  if (code_point < 0x10000) {
    *o++ = static_cast<char16_t>(code_point);
    return o;
  }
  code_point -= 0x10000;
  *o++ = static_cast<char16_t>(0xD800 + (code_point >> 10));
  *o++ = static_cast<char16_t>(0xDC00 + (code_point & 0x3FF));
  return o;
}

// What the decoder makes of bytes that are not valid UTF-8.
enum class Utf8Rule {
  Arguments,  // an encoded surrogate gives that lone surrogate, the rest U+FFFD
  Strict,     // U+FFFD per maximal invalid subpart, encoded surrogates included
  Escaping,   // as Strict, but each invalid byte gives its escape
};

constexpr char16_t kByteEscape = 0xDC00;  // plus the byte, 0x80..0xFF

// The range of the second byte after a lead byte E0..EF, by its low four
// bits: no overlong form after E0, and after ED no surrogate (ED A0..BF),
// which only arguments accept. Looked up, so that neither rule costs a test.
constexpr unsigned char kThreeByteLow[16] = {0xA0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                                             0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
template <Utf8Rule kRule>
constexpr unsigned char kAfterEd = kRule == Utf8Rule::Arguments ? 0xBF : 0x9F;
template <Utf8Rule kRule>
constexpr unsigned char kThreeByteHigh[16] = {0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF,
                                              0xBF, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF, kAfterEd<kRule>,
                                              0xBF, 0xBF};

// The one UTF-8 decoder. Returns whether any bytes were invalid.
template <Utf8Rule kRule>
bool DecodeUtf8(std::string_view bytes, Text& out) {
  // At most one code unit per byte: the text is filled in place and cut to
  // its length at the end.
  out.assign(bytes.size(), u'\0');
  char16_t* o = out.data();
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  bool invalid = false;
  // The maximal invalid subpart of `length` bytes at i.
  const auto reject = [&](std::size_t length) {
    if constexpr (kRule == Utf8Rule::Escaping) {
      for (std::size_t k = 0; k < length; ++k) {
        *o++ = static_cast<char16_t>(kByteEscape + in[i + k]);
      }
    } else {
      *o++ = kReplacementCharacter;
    }
    invalid = true;
    i += length;
  };
  while (i < n) {
    const unsigned char b0 = in[i];
    if (b0 < 0x80) {
      const std::size_t run = scan::PassingPrefix(in + i, n - i, [](auto b) { return b < 0x80; });
      for (std::size_t k = 0; k < run; ++k) o[k] = in[i + k];
      o += run;
      i += run;
      continue;
    }
    // Lead byte: sequence length and the allowed range of the second byte.
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      len = 2;
      cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      len = 3;
      cp = b0 & 0x0F;
      lo = kThreeByteLow[cp];
      hi = kThreeByteHigh<kRule>[cp];
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      len = 4;
      cp = b0 & 0x07;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    } else {
      reject(1);
      continue;
    }
    std::size_t j = 1;
    for (; j < len; ++j) {
      if (i + j >= n) break;
      const unsigned char b = in[i + j];
      if (j == 1 ? (b < lo || b > hi) : !IsContinuation(b)) break;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (j < len) {
      reject(j);
      continue;
    }
    o = PutCodePoint(o, cp);
    i += len;
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return invalid;
}

}  // namespace

Text FromUtf8(std::string_view bytes) {
  Text out;
  DecodeUtf8<Utf8Rule::Arguments>(bytes, out);
  return out;
}

Text FromUtf8Strict(std::string_view bytes, bool* replaced) {
  Text out;
  const bool invalid = DecodeUtf8<Utf8Rule::Strict>(bytes, out);
  if (replaced != nullptr) *replaced = invalid;
  return out;
}

Text FromUtf8Escaping(std::string_view bytes) {
  Text out;
  DecodeUtf8<Utf8Rule::Escaping>(bytes, out);
  return out;
}

namespace {

// A lone U+DC80..U+DCFF: the escape of one byte.
bool IsByteEscape(char16_t c) { return c >= kByteEscape + 0x80 && c <= kByteEscape + 0xFF; }

// The one UTF-8 encoder; with kUnescape a lone escape gives its byte.
template <bool kUnescape>
std::string EncodeUtf8(TextView text) {
  // Sized exactly first, so that a long text is written once, in place.
  const std::size_t n = text.size();
  std::size_t size = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (c < 0x80) {
      size += 1;
    } else if (c < 0x800) {
      size += 2;
    } else if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(text[i + 1])) {
      size += 4;
      ++i;
    } else if (kUnescape && IsByteEscape(c)) {
      size += 1;
    } else {
      size += 3;
    }
  }
  std::string out(size, '\0');
  char* o = out.data();
  const auto put = [&o](char32_t v) { *o++ = static_cast<char>(v); };
  for (std::size_t i = 0; i < n; ++i) {
    char32_t cp = text[i];
    if (cp < 0x80) {
      put(cp);
      continue;
    }
    if (IsHighSurrogate(text[i]) && i + 1 < n && IsLowSurrogate(text[i + 1])) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    } else if (kUnescape && IsByteEscape(text[i])) {
      put(cp - kByteEscape);
      continue;
    } else if (IsSurrogate(cp)) {
      cp = kReplacementCharacter;
    }
    if (cp < 0x800) {
      put(0xC0 | (cp >> 6));
      put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      put(0xE0 | (cp >> 12));
      put(0x80 | ((cp >> 6) & 0x3F));
      put(0x80 | (cp & 0x3F));
    } else {
      put(0xF0 | (cp >> 18));
      put(0x80 | ((cp >> 12) & 0x3F));
      put(0x80 | ((cp >> 6) & 0x3F));
      put(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

}  // namespace

std::string ToUtf8(TextView text) { return EncodeUtf8<false>(text); }

std::string ToUtf8Unescaping(TextView text) { return EncodeUtf8<true>(text); }

void AppendCodePoint(Text& out, char32_t code_point) {
  char16_t units[2];
  out.append(units, PutCodePoint(units, code_point));
}

// The first differing unit decides; with none, the shorter text comes first, so "ab" precedes
// "ABC". Folding to upper case puts "_" (5F) after the letters.
int CompareIgnoringAsciiCase(TextView a, TextView b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = AsciiUpper(a[i]);
    const char16_t y = AsciiUpper(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

Text FromAscii(std::string_view ascii) { return FromUtf8(ascii); }

TextView TrimWhiteSpace(TextView text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsWhiteSpace(text[begin])) ++begin;
  while (end > begin && IsWhiteSpace(text[end - 1])) --end;
  // The result is a view into the caller's text and must not outlive it; an all-blank text gives
  // an empty view.
  return text.substr(begin, end - begin);
}

bool IsBlank(TextView text) { return std::all_of(text.begin(), text.end(), IsWhiteSpace); }

Text ToText(long long value) {
  const std::string digits = std::to_string(value);
  // The digits and the minus sign are ASCII, so widening each char gives the right UTF-16 unit.
  return Text(digits.begin(), digits.end());
}

}  // namespace jwtmint
