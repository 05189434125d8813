// HMAC through GNU Nettle.
#include <nettle/hmac.h>
#include <string.h>

#include <cstdint>

#include "token/hmac.hpp"

namespace jwtmint::token {
namespace {

const std::uint8_t* Bytes(std::string_view data) {
  static constexpr std::uint8_t kNone = 0;
  return data.empty() ? &kNone : reinterpret_cast<const std::uint8_t*>(data.data());
}

const std::uint8_t* Bytes(const SecretBytes& key) {
  static constexpr std::uint8_t kNone = 0;
  return key.empty() ? &kNone : key.data();
}

// One HMAC with a Nettle context type and its three functions; the context,
// which holds values derived from the key, is wiped afterwards.
template <typename Context, std::size_t kDigestSize, typename SetKey, typename Update,
          typename Digest>
std::string Compute(const SecretBytes& key, std::string_view data, SetKey set_key, Update update,
                    Digest digest) {
  Context context;
  // The key has to be set before any data is added, since this call initialises the context.
  set_key(&context, key.size(), Bytes(key));
  update(&context, data.size(), Bytes(data));
  std::string out(kDigestSize, '\0');
  digest(&context, out.size(), reinterpret_cast<std::uint8_t*>(out.data()));
  // Comes last because the digest is computed from the context; by now the result is in out.
  WipeBytes(&context, sizeof context);
  return out;
}

}  // namespace

// Picks the context type, digest size and functions, which must all belong to the same hash: the
// size sets how many bytes are asked of the digest function.
std::string Hmac(HashKind hash, const SecretBytes& key, std::string_view data) {
  switch (hash) {
    case HashKind::Sha256:
      return Compute<hmac_sha256_ctx, SHA256_DIGEST_SIZE>(key, data, hmac_sha256_set_key,
                                                          hmac_sha256_update, hmac_sha256_digest);
    case HashKind::Sha384:
      return Compute<hmac_sha384_ctx, SHA384_DIGEST_SIZE>(key, data, hmac_sha384_set_key,
                                                          hmac_sha384_update, hmac_sha384_digest);
    case HashKind::Sha512:
      break;
  }
  return Compute<hmac_sha512_ctx, SHA512_DIGEST_SIZE>(key, data, hmac_sha512_set_key,
                                                      hmac_sha512_update, hmac_sha512_digest);
}

// A plain memset just before the memory's lifetime ends could be removed as a dead store;
// explicit_bzero is kept.
void WipeBytes(void* data, std::size_t size) noexcept {
  if (size != 0) explicit_bzero(data, size);
}

}  // namespace jwtmint::token
