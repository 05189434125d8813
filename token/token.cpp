#include "token/token.hpp"

#include "token/base64.hpp"
#include "token/json.hpp"
#include "token/messages.hpp"

namespace jwtmint::token {

std::string MakeToken(const Text& issuer, const Text& audience, const Claim& subject,
                      Instant not_before, Instant expiry, Instant issued_at,
                      const SigningCredentials& credentials) {
  JsonObject payload;
  payload.AddString(subject.type, subject.value);
  if (not_before.ticks >= expiry.ticks) {
    throw messages::ExpiryNotAfterNotBefore(expiry, not_before);
  }
  payload.AddInteger(u"nbf", NumericDate(not_before));
  payload.AddInteger(u"exp", NumericDate(expiry));
  payload.AddInteger(u"iat", NumericDate(issued_at));
  if (!issuer.empty()) payload.AddString(u"iss", issuer);
  if (!audience.empty()) payload.AddString(u"aud", audience);

  JsonObject header;
  header.AddString(u"alg", HeaderAlgorithmValue(credentials));
  header.AddString(u"typ", u"JWT");

  std::string token = EncodeBase64Url(header.ToJson());
  token += '.';
  token += EncodeBase64Url(payload.ToJson());
  const std::string signature = Sign(token, credentials);
  token += '.';
  token += EncodeBase64Url(signature);
  return token;
}

}  // namespace jwtmint::token
