// HMAC through the system's CNG provider.
#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/failure.hpp"
#include "token/hmac.hpp"

namespace jwtmint::token {
namespace {

// SHA-512 is returned after the switch, so every path yields an identifier.
const wchar_t* AlgorithmId(HashKind hash) {
  switch (hash) {
    case HashKind::Sha256:
      return BCRYPT_SHA256_ALGORITHM;
    case HashKind::Sha384:
      return BCRYPT_SHA384_ALGORITHM;
    case HashKind::Sha512:
      break;
  }
  return BCRYPT_SHA512_ALGORITHM;
}

// Turns a failing status into a Failure that shows it as eight hex digits, such as 0xC000000D.
// That text takes 11 characters with its terminator, so the buffer of 16 is enough.
void Check(NTSTATUS status) {
  if (BCRYPT_SUCCESS(status)) return;
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(status));
  throw Failure(u"The cryptographic provider failed with status " + FromAscii(code) + u".");
}

// Owns the algorithm handle. Copying is deleted because two owners would close the same handle
// twice. The HMAC flag at opening is what lets hashes made from it take a key.
class Provider {
 public:
  explicit Provider(HashKind hash) {
    Check(::BCryptOpenAlgorithmProvider(&handle_, AlgorithmId(hash), nullptr,
                                        BCRYPT_ALG_HANDLE_HMAC_FLAG));
  }
  Provider(const Provider&) = delete;
  Provider& operator=(const Provider&) = delete;
  ~Provider() { ::BCryptCloseAlgorithmProvider(handle_, 0); }
  BCRYPT_ALG_HANDLE Get() const { return handle_; }

  // Works only for properties whose value is a DWORD, such as the object and digest lengths read
  // here.
  DWORD Property(const wchar_t* name) const {
    DWORD value = 0;
    ULONG size = 0;
    Check(::BCryptGetProperty(handle_, name, reinterpret_cast<PUCHAR>(&value), sizeof value, &size,
                              0));
    return value;
  }

 private:
  BCRYPT_ALG_HANDLE handle_ = nullptr;
};

// The hash object holds values derived from the key: it lives in a buffer
// of our own, wiped when the hash is destroyed, as is the key's copy.
class KeyedHash {
 public:
  KeyedHash(const Provider& provider, const SecretBytes& key)
      : object_(provider.Property(BCRYPT_OBJECT_LENGTH)),
        key_(key.bytes().begin(), key.bytes().end()) {
    // Must come before the casts to ULONG below, which would silently cut a longer size down.
    if (key_.size() > ULONG_MAX)
      throw Failure(u"The key is too long for the cryptographic provider.");
    Check(::BCryptCreateHash(
        provider.Get(), &handle_, object_.data(), static_cast<ULONG>(object_.size()),
        key_.empty() ? nullptr : key_.data(), static_cast<ULONG>(key_.size()), 0));
  }
  KeyedHash(const KeyedHash&) = delete;
  KeyedHash& operator=(const KeyedHash&) = delete;
  ~KeyedHash() {
    // The hash goes first because the provider uses object_ until then; wiping it earlier would
    // pull the state from under a live hash.
    if (handle_ != nullptr) ::BCryptDestroyHash(handle_);
    WipeBytes(object_.data(), object_.size());
    WipeBytes(key_.data(), key_.size());
  }
  BCRYPT_HASH_HANDLE Get() const { return handle_; }

 private:
  std::vector<UCHAR> object_;
  std::vector<UCHAR> key_;
  BCRYPT_HASH_HANDLE handle_ = nullptr;
};

}  // namespace

// The provider is declared before the keyed hash, so it is destroyed after it and stays open for
// as long as the hash exists.
std::string Hmac(HashKind hash, const SecretBytes& key, std::string_view data) {
  const Provider provider(hash);
  std::string out(provider.Property(BCRYPT_HASH_LENGTH), '\0');
  const KeyedHash keyed(provider, key);
  // A call takes at most ULONG_MAX bytes, so longer data goes in pieces, which give the same
  // result as one run. Empty data skips the loop and yields the HMAC of an empty message.
  while (!data.empty()) {
    const std::size_t size = std::min<std::size_t>(data.size(), ULONG_MAX);
    // The provider only reads the data.
    Check(::BCryptHashData(keyed.Get(), reinterpret_cast<PUCHAR>(const_cast<char*>(data.data())),
                           static_cast<ULONG>(size), 0));
    data.remove_prefix(size);
  }
  Check(::BCryptFinishHash(keyed.Get(), reinterpret_cast<PUCHAR>(out.data()),
                           static_cast<ULONG>(out.size()), 0));
  return out;
}

void WipeBytes(void* data, std::size_t size) noexcept {
  if (size != 0) ::SecureZeroMemory(data, size);
}

}  // namespace jwtmint::token
