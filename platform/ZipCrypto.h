#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The zip format's traditional password encryption: three keys driven by the
// plain bytes, and a 12-byte header before the data whose last byte checks the
// password.
class ZipCrypto {
 public:
  static constexpr size_t kHeaderSize = 12;

  explicit ZipCrypto(const std::string& password);

  uint8_t Decrypt(uint8_t cipher);
  uint8_t Encrypt(uint8_t plain);
  void Decrypt(uint8_t* data, size_t size);

 private:
  uint8_t KeyStream() const;
  void Update(uint8_t plain);

  uint32_t mKeys[3];
};
