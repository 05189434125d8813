/*
 * Overwrites the held bytes in place; their count stays the same.
 */
#include "token/secret.hpp"

#include "token/hmac.hpp"

namespace jwtmint::token {

void SecretBytes::Wipe() noexcept { WipeBytes(bytes_.data(), bytes_.size()); }

}  // namespace jwtmint::token
