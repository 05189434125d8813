// Base64 decoding of key texts against a plain reading of its rules, the
// round trip of any bytes, and Base64url encoding.
#include "token/base64.hpp"

#include <optional>

#include "platform/failure.hpp"
#include "support.hpp"

namespace {

using fuzz::Text;
using fuzz::TextView;

// A character's index is its six-bit value, so the order matters to both Value and Encode.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char16_t kMessage[] =
    u"The input is not a valid Base-64 string as it contains a non-base 64 character, more than "
    u"two padding characters, or an illegal character among the padding characters.";

// Stops at 64 so that the array's closing NUL is not taken for a digit; -1 marks a character
// outside the alphabet, '=' included.
int Value(char16_t c) {
  for (int i = 0; i < 64; ++i) {
    if (c == static_cast<char16_t>(kAlphabet[i])) return i;
  }
  return -1;
}

// Returns nothing for a text that must be refused. A text that is empty or all white space decodes
// to an empty string.
std::optional<std::string> Reference(TextView text) {
  Text s;
  for (const char16_t c : text) {
    if (c != u'\t' && c != u'\n' && c != u'\r' && c != u' ') s += c;
  }
  if (s.size() % 4 != 0) return std::nullopt;
  std::string out;
  for (std::size_t group = 0; group < s.size(); group += 4) {
    const bool last = group + 4 == s.size();
    unsigned bits = 0;
    int padding = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char16_t c = s[group + k];
      int v = 0;
      if (c == u'=') {
        // Padding may stand only in the third and fourth place of the last group; the padding test
        // below refuses a digit after it, as in "TW=E".
        if (!last || k < 2) return std::nullopt;
        ++padding;
      } else {
        v = Value(c);
        if (v < 0 || padding > 0) return std::nullopt;
      }
      bits = (bits << 6) | static_cast<unsigned>(v);
    }
    // For "TWE=" the values 19, 22, 4 and 0 give bits 0x4D6100: 0x4D and 0x61 are written and the
    // last byte is skipped. Bits left over under the padding are not checked, so "TWF=" gives the
    // same two bytes.
    out += static_cast<char>(bits >> 16);
    if (padding < 2) out += static_cast<char>((bits >> 8) & 0xFF);
    if (padding < 1) out += static_cast<char>(bits & 0xFF);
  }
  return out;
}

std::string Encode(std::string_view bytes, bool url) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    unsigned bits = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      bits = (bits << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    }
    for (std::size_t k = 0; k < 4; ++k) {
      // n bytes fill n + 1 digits: one byte gives two digits, then "==" in the plain form and
      // nothing in the URL form.
      if (k <= n) {
        const char c = kAlphabet[(bits >> (18 - 6 * k)) & 63];
        out += url && c == '+' ? '-' : url && c == '/' ? '_' : c;
      } else if (!url) {
        out += '=';
      }
    }
  }
  return out;
}

std::string AsString(const jwtmint::token::SecretBytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using jwtmint::token::DecodeBase64;
  if (size == 0) return 0;
  const std::string_view rest = fuzz::Bytes(data + 1, size - 1);
  // The lowest bit of the first byte picks the direction: decoding of arbitrary text, or the round
  // trip of arbitrary bytes.
  if (data[0] & 1) {
    const Text text = jwtmint::FromUtf8(rest);
    const std::optional<std::string> expected = Reference(text);
    try {
      const std::string decoded = AsString(DecodeBase64(text));
      FUZZ_CHECK(expected.has_value());
      FUZZ_CHECK(decoded == *expected);
    } catch (const jwtmint::Failure& failure) {
      FUZZ_CHECK(!expected.has_value());
      FUZZ_CHECK(failure.Message() == kMessage);
      // The refusal must be a plain Failure, not the derived ArgumentFailure.
      FUZZ_CHECK(dynamic_cast<const jwtmint::ArgumentFailure*>(&failure) == nullptr);
    }
  } else {
    FUZZ_CHECK(AsString(DecodeBase64(jwtmint::FromAscii(Encode(rest, false)))) == rest);
    FUZZ_CHECK(jwtmint::token::EncodeBase64Url(rest) == Encode(rest, true));
  }
  return 0;
}
