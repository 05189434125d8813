// The compact JWS token.
#pragma once

#include <string>

#include "platform/text.hpp"
#include "token/instant.hpp"
#include "token/signing.hpp"

namespace jwtmint::token {

struct Claim {
  TextView type;   // "sub"
  TextView value;  // written as a JSON string; the text must outlive the claim
};

// Header {"alg","typ"} and payload {"sub","nbf","exp","iat"[,"iss"][,"aud"]},
// compact JSON, each Base64url-encoded, joined with the signature by ".".
// Raises IDX12401 when not_before is not before expiry, then any failure of
// Sign.
std::string MakeToken(const Text& issuer, const Text& audience, const Claim& subject,
                      Instant not_before, Instant expiry, Instant issued_at,
                      const SigningCredentials& credentials);

}  // namespace jwtmint::token
