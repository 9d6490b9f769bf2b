// Digests and ciphers on OpenSSL: MD5 for request signatures and device digests, HMAC-SHA-256
// for keyed digests of what must not be kept in the clear, AES-128-CBC with PKCS#7 padding for
// the encrypted data tables, Base64 for keys kept as text.
//
//   Index
//     Md5, Md5Hex              digest of bytes (a UTF-8 text is its bytes)
//     HmacSha256, ...Hex       keyed digest (RFC 2104 over SHA-256); any key length
//     AesCbcEncrypt/Decrypt    AES-128 in CBC mode, key and IV of 16 bytes each
//     Base64Encode/Decode      standard alphabet with "=" padding
//
//   std::string sign = plat::Md5Hex(name + id + salt);       // 32 lower-case hex digits
//   auto plain = plat::AesCbcDecrypt(key, iv, fileBytes);   // nullopt: wrong key, damaged file
//
// Failures (a key or IV that is not 16 bytes, a cipher text that is not whole blocks, bad
// padding) return nullopt, never partial or garbage output.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

inline ByteView AsBytes(std::string_view s) {
  return ByteView(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}
inline std::string ToString(const Bytes& b) {
  return std::string(b.begin(), b.end());
}

// MD5
std::array<uint8_t, 16> Md5(ByteView data);
inline std::array<uint8_t, 16> Md5(std::string_view text) {
  return Md5(AsBytes(text));
}
std::string Md5Hex(ByteView data);  // 32 lower-case hex digits
inline std::string Md5Hex(std::string_view text) {
  return Md5Hex(AsBytes(text));
}

// HMAC-SHA-256
std::array<uint8_t, 32> HmacSha256(ByteView key, ByteView data);
std::string HmacSha256Hex(ByteView key, ByteView data);  // 64 lower-case hex digits

// scrypt, the memory-hard key derivation: every guess at `password` costs about N * r * 128 bytes
// of memory and time to match. Empty on a parameter the library refuses (N not a power of two).
struct ScryptCost {
  uint64_t N = 1 << 15;
  uint64_t r = 8;
  uint64_t p = 1;
};
std::optional<Bytes> Scrypt(ByteView password, ByteView salt, ScryptCost cost, size_t length);

// AES-128-CBC
enum class Padding { Pkcs7, None };  // None: input must be whole 16-byte blocks
std::optional<Bytes> AesCbcEncrypt(ByteView key, ByteView iv, ByteView plain,
                                   Padding padding = Padding::Pkcs7);
std::optional<Bytes> AesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher,
                                   Padding padding = Padding::Pkcs7);

// Base64
std::string Base64Encode(ByteView data);
std::optional<Bytes> Base64Decode(std::string_view text);  // blanks and line breaks allowed

// Hex, for keys and tests
std::string ToHex(ByteView data);
std::optional<Bytes> FromHex(std::string_view hex);

}  // namespace plat
