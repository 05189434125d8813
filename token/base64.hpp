// Base64 decoding of key texts and Base64url encoding of token parts.
#pragma once

#include <string>
#include <string_view>

#include "platform/text.hpp"
#include "token/secret.hpp"

namespace jwtmint::token {

// Decodes Base64 (RFC 4648 section 4, padding required). Tab, line feed,
// carriage return and blank are ignored wherever they stand; the bits after
// the last whole byte are ignored. Anything else that is not a well-formed
// encoding raises a plain Failure:
//   "The input is not a valid Base-64 string as it contains a non-base 64
//    character, more than two padding characters, or an illegal character
//    among the padding characters."
//   u"QQ=="      -> {0x41}
//   u" Q Q = = " -> {0x41}
//   u"QR=="      -> {0x41}   (trailing bits ignored)
//   u"QQ"        -> Failure  (padding cannot be left out)
SecretBytes DecodeBase64(TextView text);

// Base64url (RFC 4648 section 5) without "=" padding.
std::string EncodeBase64Url(std::string_view bytes);
// The same, appended to out.
void AppendBase64Url(std::string& out, std::string_view bytes);

}  // namespace jwtmint::token
