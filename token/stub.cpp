// Placeholder until the token facility lands.
#include "platform/failure.hpp"
#include "token/base64.hpp"
#include "token/instant.hpp"
#include "token/signing.hpp"
#include "token/token.hpp"

namespace jwtmint::token {

// Defines the same function as token/secret.cpp, so a program can link one of the two, not both.
void SecretBytes::Wipe() noexcept {}
// Raises on every call, so no bytes come back from decoding.
SecretBytes DecodeBase64(TextView) { throw Failure(u"not built"); }
std::string EncodeBase64Url(std::string_view) { return {}; }
Instant AddMinutes(Instant i, std::int32_t) { return i; }
std::int64_t NumericDate(Instant) { return 0; }
Text FormatInstant(Instant) { return {}; }
SigningKey MakeSigningKey(SecretBytes b) { return SigningKey(std::move(b)); }
SigningCredentials MakeSigningCredentials(SigningKey k, Text a) {
  return {std::move(k), std::move(a)};
}
// Returns the name as given: an XML-Signature identifier is not shortened to "HS256" as in
// token/signing.cpp.
Text HeaderAlgorithmValue(const SigningCredentials& c) { return c.algorithm; }
std::string Sign(std::string_view, const SigningCredentials&) { return {}; }
std::string MakeToken(const Text&, const Text&, const Claim&, Instant, Instant, Instant,
                      const SigningCredentials&) {
  return {};
}

}  // namespace jwtmint::token
