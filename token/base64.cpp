#include "token/base64.hpp"

#include <array>
#include <cstdint>
#include <cstring>

#include "token/messages.hpp"

namespace jwtmint::token {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrlAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr std::int8_t kIgnored = -1;
constexpr std::int8_t kInvalid = -2;
constexpr std::int8_t kPadding = -3;

// The value of each ASCII character: 0 to 63, or one of the marks above.
constexpr std::array<std::int8_t, 128> MakeDecodeTable() {
  std::array<std::int8_t, 128> table{};
  for (auto& entry : table) entry = kInvalid;
  for (std::size_t i = 0; i < 64; ++i) {
    table[static_cast<std::size_t>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  }
  table['\t'] = table['\n'] = table['\r'] = table[' '] = kIgnored;
  table['='] = kPadding;
  return table;
}

constexpr std::array<std::int8_t, 128> kDecode = MakeDecodeTable();

// The two URL-alphabet characters of every 12-bit value, so that three
// bytes are encoded with two lookups.
constexpr std::array<char, 2 * 4096> MakePairTable() {
  std::array<char, 2 * 4096> table{};
  for (std::size_t v = 0; v < 4096; ++v) {
    table[2 * v] = kUrlAlphabet[v >> 6];
    table[2 * v + 1] = kUrlAlphabet[v & 63];
  }
  return table;
}

constexpr std::array<char, 2 * 4096> kUrlPairs = MakePairTable();

}  // namespace

SecretBytes DecodeBase64(TextView text) {
  // Sized once, so no reallocation leaves a copy of key bytes behind.
  SecretBytes result(std::vector<std::uint8_t>(text.size() / 4 * 3 + 3));
  std::uint8_t* out = result.bytes().data();
  std::size_t written = 0;
  const auto value_of = [&](std::size_t i) { return text[i] < 128 ? kDecode[text[i]] : kInvalid; };

  std::uint32_t group = 0;  // the 6-bit values of the current group
  int count = 0;            // characters of the current group read so far
  int padding = 0;          // "=" characters read
  std::size_t i = 0;
  while (i < text.size()) {
    // Fast path: four alphabet characters at the start of a group.
    if (count == 0 && i + 4 <= text.size()) {
      const std::int8_t a = value_of(i), b = value_of(i + 1), c = value_of(i + 2),
                        d = value_of(i + 3);
      if ((a | b | c | d) >= 0) {
        const auto v = static_cast<std::uint32_t>(a) << 18 | static_cast<std::uint32_t>(b) << 12 |
                       static_cast<std::uint32_t>(c) << 6 | static_cast<std::uint32_t>(d);
        out[written++] = static_cast<std::uint8_t>(v >> 16);
        out[written++] = static_cast<std::uint8_t>(v >> 8);
        out[written++] = static_cast<std::uint8_t>(v);
        i += 4;
        continue;
      }
    }
    const std::int8_t value = value_of(i++);
    if (value == kIgnored) continue;
    if (value == kInvalid) throw messages::InvalidBase64();
    if (value == kPadding) {
      // "xx==" and "xxx=" are the only groups that hold padding.
      if (padding == 0 && (count == 2 || count == 3)) {
        padding = 1;
      } else if (padding == 1 && count == 2) {
        padding = 2;
      } else {
        throw messages::InvalidBase64();
      }
      if (count == 3) {
        out[written++] = static_cast<std::uint8_t>(group >> 10);
        out[written++] = static_cast<std::uint8_t>(group >> 2);
        count = 4;  // closed: only ignored characters may follow
      } else if (padding == 2) {
        out[written++] = static_cast<std::uint8_t>(group >> 4);
        count = 4;
      }
      continue;
    }
    if (padding != 0) throw messages::InvalidBase64();
    group = (group << 6) | static_cast<std::uint32_t>(value);
    if (++count == 4) {
      out[written++] = static_cast<std::uint8_t>(group >> 16);
      out[written++] = static_cast<std::uint8_t>(group >> 8);
      out[written++] = static_cast<std::uint8_t>(group);
      group = 0;
      count = 0;
    }
  }
  if (padding == 0 ? count != 0 : count != 4) throw messages::InvalidBase64();
  result.bytes().resize(written);  // shrinking keeps the storage
  return result;
}

std::string EncodeBase64Url(std::string_view bytes) {
  std::string out;
  AppendBase64Url(out, bytes);
  return out;
}

void AppendBase64Url(std::string& out, std::string_view bytes) {
  const std::size_t whole = bytes.size() / 3;
  const std::size_t rest = bytes.size() % 3;
  const std::size_t at = out.size();
  out.resize(at + whole * 4 + (rest == 0 ? 0 : rest + 1));
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  char* dst = out.data() + at;
  for (std::size_t g = 0; g < whole; ++g, in += 3, dst += 4) {
    const std::uint32_t v = std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
    std::memcpy(dst, &kUrlPairs[2 * (v >> 12)], 2);
    std::memcpy(dst + 2, &kUrlPairs[2 * (v & 0xFFF)], 2);
  }
  if (rest != 0) {
    const std::uint32_t v =
        std::uint32_t{in[0]} << 16 | (rest == 2 ? std::uint32_t{in[1]} << 8 : 0);
    dst[0] = kUrlAlphabet[v >> 18];
    dst[1] = kUrlAlphabet[(v >> 12) & 63];
    if (rest == 2) dst[2] = kUrlAlphabet[(v >> 6) & 63];
  }
}

}  // namespace jwtmint::token
