/*
 * Implements the traditional zip password cipher. Three 32-bit keys start at fixed values, take in
 * each password byte, and then give one keystream byte per data byte. Both Encrypt and Decrypt
 * advance the keys with the plain byte, which keeps the two directions in step.
 */
#include "platform/ZipCrypto.h"

namespace {

// One step of the CRC-32 (reflected polynomial 0xEDB88320) over one byte.
uint32_t CrcStep(uint32_t crc, uint8_t byte) {
  crc ^= byte;
  // The mask is all ones when the low bit is set and zero otherwise, so the polynomial is XORed in
  // without a branch.
  for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  return crc;
}

}  // namespace

ZipCrypto::ZipCrypto(const std::string& password) : mKeys{0x12345678u, 0x23456789u, 0x34567890u} {
  for (unsigned char c : password) Update(c);
}

uint8_t ZipCrypto::KeyStream() const {
  const uint32_t temp = (mKeys[2] | 2u) & 0xFFFFu;
  // Depends only on key 2 and does not advance the keys.
  return static_cast<uint8_t>((temp * (temp ^ 1u)) >> 8);
}

void ZipCrypto::Update(uint8_t plain) {
  mKeys[0] = CrcStep(mKeys[0], plain);
  mKeys[1] = (mKeys[1] + (mKeys[0] & 0xFFu)) * 134775813u + 1u;
  mKeys[2] = CrcStep(mKeys[2], static_cast<uint8_t>(mKeys[1] >> 24));
}

uint8_t ZipCrypto::Decrypt(uint8_t cipher) {
  const uint8_t plain = cipher ^ KeyStream();
  Update(plain);
  return plain;
}

uint8_t ZipCrypto::Encrypt(uint8_t plain) {
  const uint8_t cipher = plain ^ KeyStream();
  Update(plain);
  return cipher;
}

void ZipCrypto::Decrypt(uint8_t* data, size_t size) {
  // Works in place. Bytes must be handled in order, since each one advances the keys.
  for (size_t i = 0; i < size; ++i) data[i] = Decrypt(data[i]);
}
