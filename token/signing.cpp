/*
 * Pairs a key with an algorithm name and computes the HMAC that signs a token. The factories
 * reject an empty key or name and nothing else, so an unknown name or a short key surfaces only in
 * Sign. Sign and the header value both look the name up in one table, which keeps the announced
 * algorithm and the hash in step.
 */
#include "token/signing.hpp"

#include <algorithm>
#include <iterator>

#include "token/hmac.hpp"
#include "token/messages.hpp"

namespace jwtmint::token {
namespace {

// In bytes, 128 bits; applies to each supported name before its own minimum is looked at.
constexpr std::size_t kGeneralMinimumBytes = 16;

// The names that sign, with their hash, smallest key and header value.
struct HmacAlgorithm {
  TextView name;
  HashKind hash;
  std::size_t minimum_bytes;
  TextView header;
};

// The first six names need a key as long as the hash output, the last three half of that. An
// identifier and its short name share hash, minimum and header value, so they sign alike.
constexpr HmacAlgorithm kHmacAlgorithms[] = {
    {u"HS256", HashKind::Sha256, 32, u"HS256"},
    {u"HS384", HashKind::Sha384, 48, u"HS384"},
    {u"HS512", HashKind::Sha512, 64, u"HS512"},
    {u"http://www.w3.org/2001/04/xmldsig-more#hmac-sha256", HashKind::Sha256, 32, u"HS256"},
    {u"http://www.w3.org/2001/04/xmldsig-more#hmac-sha384", HashKind::Sha384, 48, u"HS384"},
    {u"http://www.w3.org/2001/04/xmldsig-more#hmac-sha512", HashKind::Sha512, 64, u"HS512"},
    {u"A128CBC-HS256", HashKind::Sha256, 16, u"A128CBC-HS256"},
    {u"A192CBC-HS384", HashKind::Sha384, 24, u"A192CBC-HS384"},
    {u"A256CBC-HS512", HashKind::Sha512, 32, u"A256CBC-HS512"},
};

// Names that pass the support check but select no HMAC.
constexpr TextView kOtherSupportedNames[] = {
    u"A128GCM",
    u"A192GCM",
    u"A256GCM",
    u"A128KW",
    u"A192KW",
    u"A256KW",
    u"http://www.w3.org/2001/04/xmlenc#kw-aes128",
    u"http://www.w3.org/2001/04/xmlenc#kw-aes192",
    u"http://www.w3.org/2001/04/xmlenc#kw-aes256",
    u"ECDH-ES+A128KW",
    u"ECDH-ES+A192KW",
    u"ECDH-ES+A256KW",
};

// Exact, case-sensitive lookup.
const HmacAlgorithm* FindHmacAlgorithm(TextView name) {
  const auto* it = std::find_if(std::begin(kHmacAlgorithms), std::end(kHmacAlgorithms),
                                [&](const HmacAlgorithm& a) { return a.name == name; });
  return it == std::end(kHmacAlgorithms) ? nullptr : it;
}

// True also for names without an HMAC, so a caller must still check that FindHmacAlgorithm finds
// an entry.
bool IsSupported(TextView name) {
  return FindHmacAlgorithm(name) != nullptr ||
         std::find(std::begin(kOtherSupportedNames), std::end(kOtherSupportedNames), name) !=
             std::end(kOtherSupportedNames);
}

}  // namespace

SigningKey MakeSigningKey(SecretBytes bytes) {
  if (bytes.empty()) throw messages::EmptyKey();
  return SigningKey(std::move(bytes));
}

SigningCredentials MakeSigningCredentials(SigningKey key, Text algorithm) {
  if (algorithm.empty()) throw messages::EmptyAlgorithm();
  return SigningCredentials{std::move(key), std::move(algorithm)};
}

Text HeaderAlgorithmValue(const SigningCredentials& credentials) {
  const HmacAlgorithm* algorithm = FindHmacAlgorithm(credentials.algorithm);
  // A name without an entry is passed through unchanged; it is Sign that rejects it.
  return Text(algorithm != nullptr ? algorithm->header : TextView(credentials.algorithm));
}

std::string Sign(std::string_view signing_input, const SigningCredentials& credentials) {
  const TextView name = credentials.algorithm;
  // A reference, so no further copy of the secret is made here.
  const SecretBytes& key = credentials.key.Bytes();
  if (!IsSupported(name)) throw messages::UnsupportedAlgorithm(name);
  // Tested before the HMAC lookup: an 8-byte key with A128KW raises IDX10653, not IDX10666.
  if (key.size() < kGeneralMinimumBytes) {
    throw messages::KeyBelowGeneralMinimum(name, credentials.key.SizeInBits());
  }
  const HmacAlgorithm* algorithm = FindHmacAlgorithm(name);
  if (algorithm == nullptr) throw messages::NoKeyedHash(name);
  // A 24-byte key passes the general minimum, but under HS256 it fails here with 256 and 192 bits.
  if (key.size() < algorithm->minimum_bytes) {
    throw messages::KeyBelowAlgorithmMinimum(name, algorithm->minimum_bytes * 8,
                                             credentials.key.SizeInBits());
  }
  // The result is raw digest bytes held in a string, not text.
  return Hmac(algorithm->hash, key, signing_input);
}

}  // namespace jwtmint::token
