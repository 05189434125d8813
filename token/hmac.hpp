// The cryptographic backend: HMAC and the wiping of secret memory. One
// implementation per platform (hmac_nettle.cpp on POSIX, hmac_cng.cpp on
// Windows); nothing else in the facility knows which one is built.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "token/secret.hpp"

namespace jwtmint::token {

enum class HashKind { Sha256, Sha384, Sha512 };

// The full HMAC (RFC 2104) of data under key: 32, 48 or 64 bytes. A key
// longer than the hash's block size is hashed first, as HMAC prescribes.
std::string Hmac(HashKind hash, const SecretBytes& key, std::string_view data);

// Overwrites size bytes at data with zeros; the compiler may not drop it.
void WipeBytes(void* data, std::size_t size) noexcept;

}  // namespace jwtmint::token
