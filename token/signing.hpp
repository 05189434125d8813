// Signing keys, credentials, algorithm names and HMAC signatures.
#pragma once

#include <string>
#include <string_view>

#include "platform/text.hpp"
#include "token/secret.hpp"

namespace jwtmint::token {

class SigningKey {
 public:
  explicit SigningKey(SecretBytes bytes) : bytes_(std::move(bytes)) {}
  const SecretBytes& Bytes() const noexcept { return bytes_; }
  std::size_t SizeInBits() const noexcept { return bytes_.size() * 8; }

 private:
  SecretBytes bytes_;
};

struct SigningCredentials {
  SigningKey key;
  Text algorithm;  // exactly as given, never empty
};

// Raises IDX10703 when there are no bytes.
SigningKey MakeSigningKey(SecretBytes bytes);

// Raises IDX10000 naming "algorithm" when the name is empty; no other test.
SigningCredentials MakeSigningCredentials(SigningKey key, Text algorithm);

// The header's "alg" value for the credentials' name: "HS256", "HS384" or
// "HS512" for the XML-Signature identifiers, the name itself otherwise.
Text HeaderAlgorithmValue(const SigningCredentials& credentials);

// The full HMAC over the signing input's bytes. Tests the name and key in
// order: support check (IDX10634), general minimum (IDX10653), HMAC
// selection (IDX10666), per-name minimum (IDX10720).
std::string Sign(std::string_view signing_input, const SigningCredentials& credentials);

}  // namespace jwtmint::token
