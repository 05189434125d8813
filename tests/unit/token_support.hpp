// Helpers for the token facility's unit tests.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "platform/failure.hpp"
#include "platform/text.hpp"
#include "token/secret.hpp"

namespace jwtmint::token::testing {

// "kind: message" of the failure that f raises, or "no failure".
template <typename F>
std::string FailureOf(F&& f) {
  try {
    f();
  } catch (const std::exception& failure) {
    return ToUtf8(DescribeFailure(failure));
  }
  return "no failure";
}

inline SecretBytes BytesOf(const std::string& bytes) {
  return SecretBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

inline std::string StringOf(const SecretBytes& bytes) {
  return std::string(bytes.bytes().begin(), bytes.bytes().end());
}

// n bytes with a fixed pattern, the same the end-to-end harness uses.
inline std::string PatternBytes(std::size_t n) {
  std::string bytes(n, '\0');
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 37 + 11) & 0xFF);
  return bytes;
}

inline std::string FromHex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return out;
}

inline std::string ToHex(const std::string& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
  return out;
}

}  // namespace jwtmint::token::testing
