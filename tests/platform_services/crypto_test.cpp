// MD5, HMAC-SHA-256, AES-128-CBC and Base64 against published vectors.
#include "platform/services/crypto.h"

#include <gtest/gtest.h>

namespace {

using plat::Bytes;
using plat::Padding;

Bytes Hex(std::string_view hex) {
  return plat::FromHex(hex).value();
}

TEST(Crypto, Md5MatchesTheRfc1321Suite) {
  struct {
    std::string input, digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plat::Md5Hex(c.input), c.digest) << '"' << c.input << '"';
    auto raw = plat::Md5(c.input);
    EXPECT_EQ(plat::ToHex(raw), c.digest);
  }
  // A text is digested as its UTF-8 bytes, with every byte as two lower-case digits.
  std::string chinese = "张三";
  EXPECT_EQ(plat::Md5Hex(chinese), plat::Md5Hex(Bytes(chinese.begin(), chinese.end())));
  EXPECT_EQ(plat::Md5Hex(chinese).size(), 32u);
}

// RFC 4231, test cases 1-4, 6 and 7 (case 5 is a truncated output): short and long keys, a
// key longer than SHA-256's 64-byte block (hashed first), data longer than a block.
TEST(Crypto, HmacSha256MatchesTheRfc4231Suite) {
  const std::string longKeyData =
      "This is a test using a larger than block-size key and a larger than block-size data. The "
      "key needs to be hashed before being used by the HMAC algorithm.";
  struct {
    Bytes key;
    std::string data, mac;
  } cases[] = {
      {Bytes(20, 0x0b), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {Hex("4a656665"), "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {Bytes(20, 0xaa), std::string(50, '\xdd'),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {Hex("0102030405060708090a0b0c0d0e0f10111213141516171819"), std::string(50, '\xcd'),
       "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {Bytes(131, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {Bytes(131, 0xaa), longKeyData,
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plat::HmacSha256Hex(c.key, plat::AsBytes(c.data)), c.mac) << c.mac;
    EXPECT_EQ(plat::ToHex(plat::HmacSha256(c.key, plat::AsBytes(c.data))), c.mac);
  }
  // Empty key and empty data are values like any other, not "no key".
  EXPECT_EQ(plat::HmacSha256Hex({}, {}),
            "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

// NIST SP 800-38A, F.2.1 and F.2.2: CBC-AES128.
const Bytes kKey = Hex("2b7e151628aed2a6abf7158809cf4f3c");
const Bytes kIv = Hex("000102030405060708090a0b0c0d0e0f");
const Bytes kPlain =
    Hex("6bc1bee22e409f96e93d7e117393172a"
        "ae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52ef"
        "f69f2445df4f9b17ad2b417be66c3710");
const Bytes kCipher =
    Hex("7649abac8119b246cee98e9b12e9197d"
        "5086cb9b507219ee95db113a917678b2"
        "73bed6b8e3c1743b7116e69e22229516"
        "3ff1caa1681fac09120eca307586e1a7");

TEST(Crypto, ScryptMatchesTheRfc7914VectorsAndRefusesBadCosts) {
  struct Case {
    const char *password, *salt;
    plat::ScryptCost cost;
    const char* derived;
  };
  const Case cases[] = {
      {"",
       "",
       {16, 1, 1},
       "77d6576238657b203b19ca42c18a0497f16b4844e3074ae8dfdffa3fede21442"
       "fcd0069ded0948f8326a753a0fc81f17e8d3e0fb2e0d3628cf35e20c38d18906"},
      {"password",
       "NaCl",
       {1024, 8, 16},
       "fdbabe1c9d3472007856e7190d01e9fe7c6ad7cbc8237830e77376634b373162"
       "2eaf30d92e22a3886ff109279d9830dac727afb94a83ee6d8360cbdfa2cc0640"},
  };
  for (const Case& c : cases) {
    std::optional<plat::Bytes> d =
        plat::Scrypt(plat::AsBytes(c.password), plat::AsBytes(c.salt), c.cost, 64);
    ASSERT_TRUE(d.has_value()) << c.password;
    EXPECT_EQ(plat::ToHex(*d), c.derived);
  }
  EXPECT_FALSE(plat::Scrypt(plat::AsBytes("x"), plat::AsBytes("y"), {1000, 8, 1}, 32));
}

TEST(Crypto, AesCbcMatchesTheNistVectors) {
  EXPECT_EQ(plat::AesCbcEncrypt(kKey, kIv, kPlain, Padding::None), kCipher);
  EXPECT_EQ(plat::AesCbcDecrypt(kKey, kIv, kCipher, Padding::None), kPlain);

  // With PKCS#7 a whole block of sixteen 0x10 follows the same four blocks.
  auto padded = plat::AesCbcEncrypt(kKey, kIv, kPlain);
  ASSERT_TRUE(padded);
  ASSERT_EQ(padded->size(), kCipher.size() + 16);
  EXPECT_TRUE(std::equal(kCipher.begin(), kCipher.end(), padded->begin()));
  EXPECT_EQ(plat::AesCbcDecrypt(kKey, kIv, *padded), kPlain);
}

TEST(Crypto, Pkcs7RoundTripsEveryLength) {
  for (size_t len = 0; len <= 48; ++len) {
    std::string text;
    for (size_t i = 0; i < len; ++i) text += static_cast<char>('a' + i % 26);
    auto cipher = plat::AesCbcEncrypt(kKey, kIv, plat::AsBytes(text));
    ASSERT_TRUE(cipher) << len;
    EXPECT_EQ(cipher->size(), (len / 16 + 1) * 16) << len;
    auto plain = plat::AesCbcDecrypt(kKey, kIv, *cipher);
    ASSERT_TRUE(plain) << len;
    EXPECT_EQ(plat::ToString(*plain), text);
  }
}

TEST(Crypto, BadInputFailsInsteadOfGivingGarbage) {
  const Bytes good = plat::AesCbcEncrypt(kKey, kIv, plat::AsBytes("3,5,1\n4,6,0\n")).value();
  Bytes flippedLast = good;
  flippedLast.back() ^= 0x01;  // breaks the padding of the last block
  Bytes truncated(good.begin(), good.end() - 1);
  Bytes wrongKey = kKey;
  wrongKey[0] ^= 0x80;
  struct {
    const char* what;
    Bytes key, iv, cipher;
    Padding padding;
  } cases[] = {
      {"short key", Bytes(kKey.begin(), kKey.end() - 1), kIv, good, Padding::Pkcs7},
      {"long iv", kKey, Hex("000102030405060708090a0b0c0d0e0f10"), good, Padding::Pkcs7},
      {"empty cipher text", kKey, kIv, {}, Padding::Pkcs7},
      {"not whole blocks", kKey, kIv, truncated, Padding::Pkcs7},
      {"not whole blocks, no padding", kKey, kIv, truncated, Padding::None},
      {"damaged padding", kKey, kIv, flippedLast, Padding::Pkcs7},
      {"wrong key", wrongKey, kIv, good, Padding::Pkcs7},
      // The last NIST block ends in 0x10 but is not sixteen 0x10 bytes.
      {"unpadded text read as padded", kKey, kIv, kCipher, Padding::Pkcs7},
  };
  for (const auto& c : cases)
    EXPECT_FALSE(plat::AesCbcDecrypt(c.key, c.iv, c.cipher, c.padding)) << c.what;
  EXPECT_FALSE(plat::AesCbcEncrypt(kKey, kIv, truncated, Padding::None));
  EXPECT_FALSE(plat::AesCbcEncrypt(Bytes(15), kIv, good));
}

TEST(Crypto, Base64MatchesRfc4648AndRefusesBadText) {
  struct {
    std::string plain, encoded;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    EXPECT_EQ(plat::Base64Encode(plat::AsBytes(c.plain)), c.encoded);
    auto decoded = plat::Base64Decode(c.encoded);
    ASSERT_TRUE(decoded) << c.encoded;
    EXPECT_EQ(plat::ToString(*decoded), c.plain);
  }
  EXPECT_EQ(plat::ToString(plat::Base64Decode("Zm9v\nYmFy\r\n").value()), "foobar");
  const Bytes key = plat::Base64Decode("K34VFiiu0qar9xWICc9PPA==").value();
  EXPECT_EQ(key, kKey);
  for (const char* bad : {"Zg=", "Z===", "Zm9v!mFy", "Zg==Zg==", "=Zm8"})
    EXPECT_FALSE(plat::Base64Decode(bad)) << bad;
}

}  // namespace
