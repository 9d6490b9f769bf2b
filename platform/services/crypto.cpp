#include "platform/services/crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <memory>

namespace plat {
namespace {

struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

constexpr size_t kBlock = 16;

std::optional<Bytes> RunCbc(bool encrypt, ByteView key, ByteView iv, ByteView in, Padding padding) {
  if (key.size() != 16 || iv.size() != 16) return std::nullopt;
  const bool pkcs7 = padding == Padding::Pkcs7;
  // Whole blocks only, and a padded cipher text holds at least the padding block.
  if ((!encrypt || !pkcs7) && in.size() % kBlock != 0) return std::nullopt;
  if (!encrypt && pkcs7 && in.empty()) return std::nullopt;

  std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(),
                        encrypt ? 1 : 0) != 1)
    return std::nullopt;
  EVP_CIPHER_CTX_set_padding(ctx.get(), pkcs7 ? 1 : 0);

  Bytes out(in.size() + kBlock);
  int n1 = 0, n2 = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &n1, in.data(), static_cast<int>(in.size())) != 1)
    return std::nullopt;
  // The final step is where a bad padding shows.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2) != 1) return std::nullopt;
  out.resize(static_cast<size_t>(n1 + n2));
  return out;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::array<uint8_t, 16> Md5(ByteView data) {
  std::array<uint8_t, 16> digest{};
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  unsigned int len = 0;
  if (ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) == 1 &&
      EVP_DigestUpdate(ctx.get(), data.data(), data.size()) == 1)
    EVP_DigestFinal_ex(ctx.get(), digest.data(), &len);
  return digest;
}

std::string Md5Hex(ByteView data) {
  return ToHex(Md5(data));
}

std::array<uint8_t, 32> HmacSha256(ByteView key, ByteView data) {
  std::array<uint8_t, 32> mac{};
  unsigned int len = 0;
  // OpenSSL reads a null key pointer as "no key given"; an empty key is a valid key of zero
  // bytes, so it is passed as a pointer to something.
  static const uint8_t kNoBytes = 0;
  HMAC(EVP_sha256(), key.empty() ? &kNoBytes : key.data(), static_cast<int>(key.size()),
       data.empty() ? &kNoBytes : data.data(), data.size(), mac.data(), &len);
  return mac;
}

std::string HmacSha256Hex(ByteView key, ByteView data) {
  return ToHex(HmacSha256(key, data));
}

std::optional<Bytes> Scrypt(ByteView password, ByteView salt, ScryptCost cost, size_t length) {
  Bytes out(length);
  static const uint8_t kNoBytes = 0;
  // Room for the work area (128 * N * r bytes) and the library's own buffers.
  const uint64_t memory = 128 * cost.N * cost.r * (cost.p + 1) + (uint64_t{1} << 20);
  const int ok =
      EVP_PBE_scrypt(reinterpret_cast<const char*>(password.empty() ? &kNoBytes : password.data()),
                     password.size(), salt.empty() ? &kNoBytes : salt.data(), salt.size(), cost.N,
                     cost.r, cost.p, memory, out.data(), out.size());
  if (ok != 1) return std::nullopt;
  return out;
}

std::optional<Bytes> AesCbcEncrypt(ByteView key, ByteView iv, ByteView plain, Padding padding) {
  return RunCbc(true, key, iv, plain, padding);
}

std::optional<Bytes> AesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher, Padding padding) {
  return RunCbc(false, key, iv, cipher, padding);
}

std::string Base64Encode(ByteView data) {
  std::string out(4 * ((data.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                          static_cast<int>(data.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  std::string packed;
  for (char c : text)
    if (!IsBlank(c)) packed += c;
  if (packed.size() % 4 != 0) return std::nullopt;
  // "=" may only close the text, at most twice.
  size_t pad = 0;
  while (pad < packed.size() && packed[packed.size() - 1 - pad] == '=') ++pad;
  if (pad > 2 || packed.find('=') < packed.size() - pad) return std::nullopt;
  Bytes out(packed.size() / 4 * 3);
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(packed.data()),
                          static_cast<int>(packed.size()));
  if (n < 0) return std::nullopt;
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

std::string ToHex(ByteView data) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(data.size() * 2);
  for (uint8_t b : data) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::optional<Bytes> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  Bytes out;
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = HexValue(hex[i]), lo = HexValue(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return out;
}

}  // namespace plat
