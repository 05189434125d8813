#include "token/base64.hpp"

#include <array>
#include <cstdint>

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

}  // namespace

SecretBytes DecodeBase64(TextView text) {
  std::vector<std::uint8_t> out;
  // Reserved once, so no reallocation leaves a copy of key bytes behind.
  out.reserve(text.size() / 4 * 3 + 3);
  SecretBytes result(std::move(out));
  std::vector<std::uint8_t>& bytes = result.bytes();

  std::uint32_t group = 0;  // the 6-bit values of the current group
  int count = 0;            // characters of the current group read so far
  int padding = 0;          // "=" characters read
  for (const char16_t c : text) {
    const std::int8_t value = c < 128 ? kDecode[c] : kInvalid;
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
        bytes.push_back(static_cast<std::uint8_t>(group >> 10));
        bytes.push_back(static_cast<std::uint8_t>(group >> 2));
        count = 4;  // closed: only ignored characters may follow
      } else if (padding == 2) {
        bytes.push_back(static_cast<std::uint8_t>(group >> 4));
        count = 4;
      }
      continue;
    }
    if (padding != 0) throw messages::InvalidBase64();
    group = (group << 6) | static_cast<std::uint32_t>(value);
    if (++count == 4) {
      bytes.push_back(static_cast<std::uint8_t>(group >> 16));
      bytes.push_back(static_cast<std::uint8_t>(group >> 8));
      bytes.push_back(static_cast<std::uint8_t>(group));
      group = 0;
      count = 0;
    }
  }
  if (padding == 0 ? count != 0 : count != 4) throw messages::InvalidBase64();
  return result;
}

std::string EncodeBase64Url(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() * 4 + 2) / 3);
  const auto byte = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
  };
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    out += kUrlAlphabet[v >> 18];
    out += kUrlAlphabet[(v >> 12) & 63];
    out += kUrlAlphabet[(v >> 6) & 63];
    out += kUrlAlphabet[v & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest != 0) {
    const std::uint32_t v = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0);
    out += kUrlAlphabet[v >> 18];
    out += kUrlAlphabet[(v >> 12) & 63];
    if (rest == 2) out += kUrlAlphabet[(v >> 6) & 63];
  }
  return out;
}

}  // namespace jwtmint::token
