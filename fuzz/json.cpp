// The token's JSON, through MakeToken: the payload must be compact JSON with
// its members in order, every string must decode to the input text (a lone
// surrogate as U+FFFD), and each character must be escaped or written as
// itself as the token format demands. The input's first two bytes divide the
// rest into subject, issuer and audience.
#include <optional>

#include "platform/ticks.hpp"
#include "support.hpp"
#include "token/signing.hpp"
#include "token/token.hpp"

namespace {

using fuzz::Text;
using fuzz::TextView;

// One UTF-16 code unit of a decoded string and whether it was written as an escape. A character
// beyond U+FFFF takes two, so units and input text line up index by index.
struct Unit {
  char16_t c;
  bool escaped;
};

// Gathers six bits per character and emits a byte once eight are waiting; count is the number of
// bits not yet emitted. For "ey", 30 and 50 give 1970 with 12 bits, and 1970 >> 4 is 123, '{',
// with 4 bits left. Padding is refused, since '=' leaves v at -1.
std::optional<std::string> DecodeBase64Url(std::string_view part) {
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (const char c : part) {
    int v = -1;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    if (c >= '0' && c <= '9') v = c - '0' + 52;
    if (c == '-') v = 62;
    if (c == '_') v = 63;
    if (v < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  // A last group of two characters carries one byte and one of three carries two, but a single
  // character has six bits, too few for a byte.
  if (part.size() % 4 == 1) return std::nullopt;
  return out;
}

// Together with MustNotEscape this leaves a gap on purpose open to both forms: U+0100, for one, is
// in neither set and may be written either way.
bool MustEscape(char16_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || (c >= 0xE000 && c <= 0xF8FF) || c == 0xFEFF ||
         (c >= 0xD800 && c <= 0xDFFF) || c == u'"' || c == u'\\';
}

// Assigned characters of a few ranges that are never escaped.
bool MustNotEscape(char16_t c) {
  return (c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\') || (c >= 0xA1 && c <= 0xFF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3);
}

// A cursor over the payload. It holds a view, so the payload string must outlive it. A failed Take
// leaves the position alone, but a failed String or Integer may stop part way, so reading cannot
// resume after one.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}

  bool Take(std::string_view expected) {
    if (s_.substr(i_, expected.size()) != expected) return false;
    i_ += expected.size();
    return true;
  }
  bool AtEnd() const { return i_ == s_.size(); }

  // Reads 18 digits at most, which always fit a long long; further digits stay unread and make the
  // caller's next Take fail. "0" is accepted, "01" and a sign are not.
  std::optional<long long> Integer() {
    const std::size_t start = i_;
    long long value = 0;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9' && i_ - start < 18) {
      value = value * 10 + (s_[i_++] - '0');
    }
    if (i_ == start || (s_[start] == '0' && i_ - start > 1)) return std::nullopt;
    return value;
  }

  std::optional<std::vector<Unit>> String() {
    if (!Take("\"")) return std::nullopt;
    std::vector<Unit> units;
    for (;;) {
      if (i_ >= s_.size()) return std::nullopt;
      const auto b = static_cast<unsigned char>(s_[i_++]);
      if (b == '"') return units;
      if (b == '\\') {
        if (i_ >= s_.size()) return std::nullopt;
        const char e = s_[i_++];
        // Runs parallel to values: 'b' at index 2 gives 0x08. An escaped slash is not in the list
        // and is refused below.
        const char* shorts = "\"\\btnfr";
        const char16_t values[] = {u'"', u'\\', 0x08, 0x09, 0x0A, 0x0C, 0x0D};
        bool found = false;
        for (int k = 0; k < 7; ++k) {
          if (e == shorts[k]) {
            units.push_back({values[k], true});
            found = true;
          }
        }
        if (found) continue;
        if (e != 'u' || i_ + 4 > s_.size()) return std::nullopt;
        // Builds the value digit by digit: "00A0" runs through 0, 0, 10 and 160, which is U+00A0.
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
          const char h = s_[i_++];
          if (h >= '0' && h <= '9') {
            v = v * 16 + static_cast<unsigned>(h - '0');
          } else if (h >= 'A' && h <= 'F') {
            v = v * 16 + static_cast<unsigned>(h - 'A' + 10);
          } else {
            return std::nullopt;  // lower-case hexadecimal digits included
          }
        }
        const auto c = static_cast<char16_t>(v);
        // Characters with a short form never take the long one.
        if (c == u'"' || c == u'\\' || c == 0x08 || c == 0x09 || c == 0x0A || c == 0x0C ||
            c == 0x0D) {
          return std::nullopt;
        }
        units.push_back({c, true});
        continue;
      }
      // Raw UTF-8: one to three bytes; a character beyond U+FFFF is never raw.
      if (b < 0x80) {
        units.push_back({static_cast<char16_t>(b), false});
        continue;
      }
      int more = 0;
      unsigned v = 0;
      // C0 and C1 could only begin overlong forms, 80 to BF are continuation bytes, and F0 upwards
      // begins longer sequences or nothing valid. C3 A9 starts with v = 3 and ends as 3 << 6 |
      // 0x29, U+00E9.
      if (b >= 0xC2 && b <= 0xDF) {
        more = 1;
        v = b & 0x1F;
      } else if (b >= 0xE0 && b <= 0xEF) {
        more = 2;
        v = b & 0x0F;
      } else {
        return std::nullopt;
      }
      for (int k = 0; k < more; ++k) {
        if (i_ >= s_.size()) return std::nullopt;
        const auto t = static_cast<unsigned char>(s_[i_++]);
        if ((t & 0xC0) != 0x80) return std::nullopt;
        v = (v << 6) | (t & 0x3F);
      }
      // Refuses overlong three-byte forms such as E0 9F BF (U+07FF) and encoded surrogates such as
      // ED A0 80 (U+D800).
      if (v < 0x80 || (more == 2 && v < 0x800) || jwtmint::IsSurrogate(v)) {
        return std::nullopt;
      }
      units.push_back({static_cast<char16_t>(v), false});
    }
  }

 private:
  std::string_view s_;
  // Never passes s_.size(), because every read is bounds-checked first; beyond it, substr in Take
  // would throw.
  std::size_t i_ = 0;
};

using jwtmint::IsHighSurrogate;
using jwtmint::IsLowSurrogate;
using jwtmint::kReplacementCharacter;

// The string as written must stand for the text exactly.
void CheckString(const std::vector<Unit>& units, TextView text) {
  // Also keeps units[i] below within bounds.
  FUZZ_CHECK(units.size() == text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // Looks at direct neighbours only: in D800 D83D DE00 the first unit is lone, and the other two
    // form a pair that must come back as two escapes.
    const bool paired =
        (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ||
        (IsLowSurrogate(c) && i > 0 && IsHighSurrogate(text[i - 1]));
    if (jwtmint::IsSurrogate(c) && !paired) {
      FUZZ_CHECK(units[i].c == kReplacementCharacter && units[i].escaped);
      continue;
    }
    FUZZ_CHECK(units[i].c == c);
    if (MustEscape(c)) FUZZ_CHECK(units[i].escaped);
    // A U+FFFD from the input must be raw, while one standing for a lone surrogate must be
    // escaped, so the flag tells them apart.
    if (MustNotEscape(c) || c == kReplacementCharacter) FUZZ_CHECK(!units[i].escaped);
  }
}

// Matches the name, quotes and colon byte by byte, so a blank or a member out of order fails here.
void CheckStringMember(Reader& reader, std::string_view name, TextView text) {
  FUZZ_CHECK(reader.Take("\"" + std::string(name) + "\":"));
  const auto units = reader.String();
  FUZZ_CHECK(units.has_value());
  CheckString(*units, text);
}

// An empty optional equals no number, so a failed read fails the check too.
void CheckIntegerMember(Reader& reader, std::string_view name, long long value) {
  FUZZ_CHECK(reader.Take("\"" + std::string(name) + "\":"));
  FUZZ_CHECK(reader.Integer() == value);
}

constexpr long long kNowSeconds = 1'735'689'600;  // 2025-01-01T00:00:00Z

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace jwtmint::token;
  // Built once and kept for all inputs; the fixed key leaves the input as the only thing that
  // varies.
  static const SigningCredentials credentials = [] {
    std::vector<std::uint8_t> key(64);
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return MakeSigningCredentials(MakeSigningKey(SecretBytes(std::move(key))), u"HS512");
  }();
  if (size < 2) return 0;
  const std::string_view rest = fuzz::Bytes(data + 2, size - 2);
  // With 100 bytes, data[0] = 128 and data[1] = 64, the subject gets 50, the issuer 50 * 64 / 256
  // = 12 and the audience the other 38. A cut may fall inside a UTF-8 sequence.
  const std::size_t sub_size = rest.size() * data[0] / 256;
  const std::size_t iss_size = (rest.size() - sub_size) * data[1] / 256;
  const Text sub = jwtmint::FromUtf8(rest.substr(0, sub_size));
  const Text iss = jwtmint::FromUtf8(rest.substr(sub_size, iss_size));
  const Text aud = jwtmint::FromUtf8(rest.substr(sub_size + iss_size));

  // The extra ticks put the instant 0.1234567 s past the full second, so the whole seconds
  // expected below show that the fraction is dropped.
  const Instant now{jwtmint::platform::kUnixEpochTicks +
                    kNowSeconds * jwtmint::platform::kTicksPerSecond + 1'234'567};
  const Instant expiry{now.ticks + 5 * kTicksPerMinute};
  const std::string token = MakeToken(iss, aud, Claim{u"sub", sub}, now, expiry, now, credentials);

  const std::size_t first = token.find('.');
  // Without a first dot, first + 1 wraps to 0 and the search is still well defined; the check
  // follows.
  const std::size_t second = token.find('.', first + 1);
  FUZZ_CHECK(first != std::string::npos && second != std::string::npos);
  FUZZ_CHECK(token.find('.', second + 1) == std::string::npos);
  FUZZ_CHECK(DecodeBase64Url(token.substr(0, first)) == R"({"alg":"HS512","typ":"JWT"})");
  const std::string signature = token.substr(second + 1);
  // An HMAC-SHA-512 value has 64 bytes, 512 bits, which take 86 characters without padding. Its
  // content is not compared.
  FUZZ_CHECK(signature.size() == 86 && DecodeBase64Url(signature).has_value());

  const auto payload = DecodeBase64Url(token.substr(first + 1, second - first - 1));
  FUZZ_CHECK(payload.has_value());
  Reader reader(*payload);
  FUZZ_CHECK(reader.Take("{"));
  CheckStringMember(reader, "sub", sub);
  FUZZ_CHECK(reader.Take(","));
  CheckIntegerMember(reader, "nbf", kNowSeconds);
  FUZZ_CHECK(reader.Take(","));
  CheckIntegerMember(reader, "exp", kNowSeconds + 300);
  FUZZ_CHECK(reader.Take(","));
  CheckIntegerMember(reader, "iat", kNowSeconds);
  // An empty issuer or audience must leave out the whole member with its comma, whereas the
  // subject is expected even when empty.
  if (!iss.empty()) {
    FUZZ_CHECK(reader.Take(","));
    CheckStringMember(reader, "iss", iss);
  }
  if (!aud.empty()) {
    FUZZ_CHECK(reader.Take(","));
    CheckStringMember(reader, "aud", aud);
  }
  FUZZ_CHECK(reader.Take("}"));
  FUZZ_CHECK(reader.AtEnd());
  return 0;
}
