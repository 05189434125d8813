// Bytes of a secret, wiped when they are no longer needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jwtmint::token {

class SecretBytes {
 public:
  SecretBytes() = default;
  explicit SecretBytes(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  SecretBytes(const SecretBytes& other) : bytes_(other.bytes_) {}
  SecretBytes(SecretBytes&& other) noexcept : bytes_(std::move(other.bytes_)) {}
  SecretBytes& operator=(SecretBytes other) noexcept {
    Wipe();
    bytes_.swap(other.bytes_);
    return *this;
  }
  ~SecretBytes() { Wipe(); }

  const std::uint8_t* data() const noexcept { return bytes_.data(); }
  std::size_t size() const noexcept { return bytes_.size(); }
  bool empty() const noexcept { return bytes_.empty(); }
  std::vector<std::uint8_t>& bytes() noexcept { return bytes_; }
  const std::vector<std::uint8_t>& bytes() const noexcept { return bytes_; }

  // Overwrites the bytes with zeros in a way the compiler cannot drop.
  void Wipe() noexcept;

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace jwtmint::token
