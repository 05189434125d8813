/*
 * Assembles a signed token: the payload and header are built as JSON, encoded and joined, and the
 * signature over that text is appended. One string grows through all the steps, so what Sign reads
 * is exactly what the token carries.
 */
#include "token/token.hpp"

#include <utility>

#include "token/base64.hpp"
#include "token/json.hpp"
#include "token/messages.hpp"

namespace jwtmint::token {

std::string MakeToken(const Text& issuer, const Text& audience, const Claim& subject,
                      Instant not_before, Instant expiry, Instant issued_at,
                      const SigningCredentials& credentials) {
  JsonObject payload;
  // Room for the texts as plain ASCII, the names and the numbers.
  payload.Reserve(subject.type.size() + subject.value.size() + issuer.size() + audience.size() +
                  128);
  payload.AddString(subject.type, subject.value);
  // Compared in ticks, and equal instants are refused. Instants less than a second apart can pass
  // and still give the same nbf and exp.
  if (not_before.ticks >= expiry.ticks) {
    throw messages::ExpiryNotAfterNotBefore(expiry, not_before);
  }
  payload.AddInteger(u"nbf", NumericDate(not_before));
  payload.AddInteger(u"exp", NumericDate(expiry));
  payload.AddInteger(u"iat", NumericDate(issued_at));
  // An empty issuer or audience leaves its member out instead of writing "".
  if (!issuer.empty()) payload.AddString(u"iss", issuer);
  if (!audience.empty()) payload.AddString(u"aud", audience);

  JsonObject header;
  header.AddString(u"alg", HeaderAlgorithmValue(credentials));
  header.AddString(u"typ", u"JWT");

  const std::string header_json = std::move(header).ToJson();
  std::string payload_json = std::move(payload).ToJson();
  // Room for both parts, the dots and the longest signature (64 bytes).
  const auto encoded = [](std::size_t n) { return n / 3 * 4 + 3; };
  std::string token;
  // For 64 bytes encoded gives 21 * 4 + 3 = 87, enough for the 86 characters of unpadded
  // Base64url.
  token.reserve(encoded(header_json.size()) + encoded(payload_json.size()) + encoded(64) + 2);
  AppendBase64Url(token, header_json);
  token += '.';
  AppendBase64Url(token, payload_json);
  // Swapping with an empty string gives up the payload's buffer before signing; clear() could keep
  // it.
  std::string().swap(payload_json);
  // Must run before the second dot is added, as the signature covers only header, dot and payload.
  const std::string signature = Sign(token, credentials);
  token += '.';
  AppendBase64Url(token, signature);
  return token;
}

}  // namespace jwtmint::token
