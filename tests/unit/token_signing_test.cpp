#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <utility>

#include "tests/unit/token_support.hpp"
#include "token/base64.hpp"
#include "token/hmac.hpp"
#include "token/signing.hpp"

namespace jwtmint::token {
namespace {

using testing::BytesOf;
using testing::FailureOf;
using testing::FromHex;
using testing::PatternBytes;
using testing::ToHex;

// These long identifiers select the same hashes as HS256, HS384 and HS512, and the token header
// replaces them with those short names. Failure messages keep the long form.
constexpr char16_t kXmlDsig256[] = u"http://www.w3.org/2001/04/xmldsig-more#hmac-sha256";
constexpr char16_t kXmlDsig384[] = u"http://www.w3.org/2001/04/xmldsig-more#hmac-sha384";
constexpr char16_t kXmlDsig512[] = u"http://www.w3.org/2001/04/xmldsig-more#hmac-sha512";

// Messages print this text in the place of the key.
constexpr char kHiddenKey[] =
    "[PII of type 'jwtmint::token::SigningKey' is hidden. For more details, see "
    "https://cheatsheetseries.owasp.org/cheatsheets/Logging_Cheat_Sheet.html.]";

// The key must not be empty, since MakeSigningKey would throw before the name is looked at. Any
// other length is accepted here.
SigningCredentials Credentials(const std::string& key, TextView algorithm) {
  return MakeSigningCredentials(MakeSigningKey(BytesOf(key)), Text(algorithm));
}

// Expected for a name in neither table, whatever the key size. The name appears exactly as given,
// including blanks and line breaks.
std::string Unsupported(const std::string& name) {
  return "jwtmint::Failure: IDX10634: Unable to create the Signer.\nAlgorithm: '" + name +
         "', Key: '" + kHiddenKey +
         "'\n is not supported. The list of supported algorithms is available here: "
         "https://www.rfc-editor.org/rfc/rfc7518#section-3.1";
}

// Expected when the name is known but the key has fewer than 128 bits, the same floor for all
// names. A 15-byte key gives 120 for bits.
std::string BelowGeneralMinimum(const std::string& name, int bits) {
  return "jwtmint::ArgumentFailure: IDX10653: The encryption algorithm '" + name +
         "' requires a key size of at least '128' bits. Key '" + kHiddenKey + "', is of size: '" +
         std::to_string(bits) + "'. (Parameter 'key')";
}

// Expected for names that pass the support check but have no HMAC behind them, once the key has at
// least 128 bits.
std::string NoKeyedHash(const std::string& name) {
  return "jwtmint::Failure: IDX10666: Unable to create HmacSigner for algorithm '" + name + "'.";
}

// Expected when the key passes the general floor but not the name's own. The limit itself is
// accepted: under HS256 a key of 31 bytes gives this message with 256 and 248, and one of 32 bytes
// signs.
std::string BelowNameMinimum(const std::string& name, int minimum, int bits) {
  return "jwtmint::ArgumentFailure: IDX10720: Unable to create HmacSigner for algorithm '" + name +
         "', the key size must be greater than: '" + std::to_string(minimum) + "' bits, key has '" +
         std::to_string(bits) + "' bits. (Parameter 'keyBytes')";
}

TEST(SigningKey, EmptyKeyFailsWithIdx10703) {
  EXPECT_EQ(FailureOf([] { MakeSigningKey(SecretBytes()); }),
            "jwtmint::Failure: IDX10703: Cannot create a 'jwtmint::token::SigningKey', key length "
            "is zero.");
  EXPECT_EQ(MakeSigningKey(BytesOf("k")).SizeInBits(), 8u);
}

TEST(SigningCredentials, OnlyAnEmptyNameFails) {
  EXPECT_EQ(FailureOf([] { Credentials("k", u""); }),
            "jwtmint::ArgumentFailure: IDX10000: The parameter 'algorithm' cannot be a 'null' or "
            "an empty object.  (Parameter 'algorithm')");
  // Unknown names and a key of one byte are stored as they are. Their check waits for Sign, so
  // credentials alone do not prove that signing will work.
  for (const TextView name : {u" ", u"hs256", u"RS256", u"anything"}) {
    EXPECT_EQ(Credentials("k", name).algorithm, name);
  }
}

TEST(HeaderAlgorithmValue, ShortNamesOnlyForTheXmlSignatureIdentifiers) {
  struct Case {
    TextView name;
    std::string header;
  };
  // Only an exact match with a long identifier is replaced. Other names pass through unchanged,
  // even with a different case or a leading blank.
  const Case cases[] = {
      {kXmlDsig256, "HS256"},
      {kXmlDsig384, "HS384"},
      {kXmlDsig512, "HS512"},
      {u"HS256", "HS256"},
      {u"A192CBC-HS384", "A192CBC-HS384"},
      {u"A128GCM", "A128GCM"},
      {u"hs256", "hs256"},
      {u" HS512", " HS512"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(HeaderAlgorithmValue(Credentials("k", c.name))), c.header);
  }
}

// The 131-byte key of RFC 4231 test case 6 fits every name; its HMACs show
// which hash each name selects.
TEST(Sign, EveryNameOfBothTablesAgainstALongKey) {
  // 131 bytes are 1048 bits, more than the largest minimum of 512, so a failure below can come
  // only from the name.
  const std::string key(131, '\xaa');
  const std::string input = "Test Using Larger Than Block-Size Key - Hash Key First";
  const std::string sha256 = "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54";
  const std::string sha384 =
      "4ece084485813e9088d2c63a041bc5b44f9ef1012a2b588f3cd11f05033ac4c60c2ef6ab4030fe8296248df163"
      "f44952";
  const std::string sha512 =
      "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d"
      "6a1e5295e64f73f63f0aec8b915a985d786598";
  struct Case {
    TextView name;
    std::string result;  // hex signature, or the failure
  };
  // The CBC names sign with the hash in their second half. The GCM and key wrap names are
  // supported names without a keyed hash, so they fail even with this long key.
  const Case cases[] = {
      {u"HS256", sha256},
      {u"HS384", sha384},
      {u"HS512", sha512},
      {kXmlDsig256, sha256},
      {kXmlDsig384, sha384},
      {kXmlDsig512, sha512},
      {u"A128CBC-HS256", sha256},
      {u"A192CBC-HS384", sha384},
      {u"A256CBC-HS512", sha512},
      {u"A128GCM", NoKeyedHash("A128GCM")},
      {u"A192GCM", NoKeyedHash("A192GCM")},
      {u"A256GCM", NoKeyedHash("A256GCM")},
      {u"A128KW", NoKeyedHash("A128KW")},
      {u"A192KW", NoKeyedHash("A192KW")},
      {u"A256KW", NoKeyedHash("A256KW")},
      {u"http://www.w3.org/2001/04/xmlenc#kw-aes128",
       NoKeyedHash("http://www.w3.org/2001/04/xmlenc#kw-aes128")},
      {u"http://www.w3.org/2001/04/xmlenc#kw-aes192",
       NoKeyedHash("http://www.w3.org/2001/04/xmlenc#kw-aes192")},
      {u"http://www.w3.org/2001/04/xmlenc#kw-aes256",
       NoKeyedHash("http://www.w3.org/2001/04/xmlenc#kw-aes256")},
      {u"ECDH-ES+A128KW", NoKeyedHash("ECDH-ES+A128KW")},
      {u"ECDH-ES+A192KW", NoKeyedHash("ECDH-ES+A192KW")},
      {u"ECDH-ES+A256KW", NoKeyedHash("ECDH-ES+A256KW")},
  };
  for (const auto& c : cases) {
    const SigningCredentials credentials = Credentials(key, c.name);
    std::string result;
    const std::string failure = FailureOf([&] { result = ToHex(Sign(input, credentials)); });
    // The result stays empty when Sign throws, so the failure text takes its place and one column
    // can hold either outcome.
    EXPECT_EQ(failure == "no failure" ? result : failure, c.result) << ToUtf8(c.name);
  }
}

TEST(Sign, NamesOutsideTheTablesFailTheSupportCheckFirst) {
  // Near misses show that matching is exact in case and blanks. "{0}" must come back literally,
  // which would not happen if the name were used as a format pattern, and the accented letter
  // checks the conversion to UTF-8.
  const TextView names[] = {u"hs256", u"Hs256", u" HS256",  u"HS256 ",     u"HS256\n", u"RS256",
                            u"RS512", u"PS256", u"ES256",   u"ES512",      u"none",    u"SHA256",
                            u" ",     u"{0}",   u"a128gcm", u"\u00E9HS256"};
  for (const TextView name : names) {
    // 1 and 15 bytes are also below the general minimum. Getting the unsupported message even then
    // shows that the name is checked before the key size.
    for (const std::size_t size : {1u, 15u, 64u}) {
      const SigningCredentials credentials = Credentials(PatternBytes(size), name);
      EXPECT_EQ(FailureOf([&] { Sign("a.b", credentials); }), Unsupported(ToUtf8(name)))
          << ToUtf8(name) << " " << size;
    }
  }
}

TEST(Sign, KeySizeBoundariesPerName) {
  struct Case {
    TextView name;
    std::size_t bytes;
    std::string failure;  // empty when it signs
    std::size_t signature_bytes;
  };
  const std::string dsig256 = ToUtf8(kXmlDsig256);
  // The sizes sit on both sides of each limit. The CBC names need half the key of the HS names, 24
  // bytes against 48 for SHA-384, but the signature length follows the hash. A128CBC-HS256 has a
  // minimum of 128 bits, so a 15-byte key is already caught by the general check.
  const Case cases[] = {
      {u"HS256", 15, BelowGeneralMinimum("HS256", 120), 0},
      {u"HS256", 16, BelowNameMinimum("HS256", 256, 128), 0},
      {u"HS256", 31, BelowNameMinimum("HS256", 256, 248), 0},
      {u"HS256", 32, "", 32},
      {u"HS384", 47, BelowNameMinimum("HS384", 384, 376), 0},
      {u"HS384", 48, "", 48},
      {u"HS512", 63, BelowNameMinimum("HS512", 512, 504), 0},
      {u"HS512", 64, "", 64},
      {kXmlDsig256, 31, BelowNameMinimum(dsig256, 256, 248), 0},
      {kXmlDsig256, 32, "", 32},
      {kXmlDsig384, 47, BelowNameMinimum(ToUtf8(kXmlDsig384), 384, 376), 0},
      {kXmlDsig512, 64, "", 64},
      {u"A128CBC-HS256", 15, BelowGeneralMinimum("A128CBC-HS256", 120), 0},
      {u"A128CBC-HS256", 16, "", 32},
      {u"A192CBC-HS384", 23, BelowNameMinimum("A192CBC-HS384", 192, 184), 0},
      {u"A192CBC-HS384", 24, "", 48},
      {u"A256CBC-HS512", 31, BelowNameMinimum("A256CBC-HS512", 256, 248), 0},
      {u"A256CBC-HS512", 32, "", 64},
      {u"A128GCM", 1, BelowGeneralMinimum("A128GCM", 8), 0},
      {u"A128GCM", 15, BelowGeneralMinimum("A128GCM", 120), 0},
      {u"A128GCM", 16, NoKeyedHash("A128GCM"), 0},
      {u"ECDH-ES+A256KW", 15, BelowGeneralMinimum("ECDH-ES+A256KW", 120), 0},
  };
  for (const auto& c : cases) {
    const SigningCredentials credentials = Credentials(PatternBytes(c.bytes), c.name);
    std::string signature;
    // When Sign throws, the assignment does not happen and the signature keeps its length of 0,
    // which the failing rows expect.
    const std::string failure = FailureOf([&] { signature = Sign("a.b", credentials); });
    EXPECT_EQ(failure, c.failure.empty() ? "no failure" : c.failure)
        << ToUtf8(c.name) << " " << c.bytes;
    EXPECT_EQ(signature.size(), c.signature_bytes) << ToUtf8(c.name) << " " << c.bytes;
  }
}

TEST(Sign, MessagesNeverShowTheKey) {
  // The word is added until the key has at least 15 characters, which gives 18 after three rounds.
  std::string key;
  while (key.size() < 15) key += "SECRET";
  for (const std::size_t size : {15u, 64u}) {
    for (const TextView name : {u"HS256", u"hs256"}) {
      // 15 cuts the key to 120 bits, which HS256 refuses by the general minimum. 64 takes all 18
      // characters, 144 bits, which it refuses by its own minimum. The lower-case name fails as
      // unsupported, so three kinds of message are searched.
      const SigningCredentials credentials = Credentials(key.substr(0, size), name);
      const std::string failure = FailureOf([&] { Sign("a.b", credentials); });
      EXPECT_NE(failure, "no failure");
      EXPECT_EQ(failure.find("SECRET"), std::string::npos) << failure;
      // A key printed as hex would escape the plain search, so its hex form is looked for too.
      EXPECT_EQ(failure.find(ToHex("SECRET")), std::string::npos) << failure;
    }
  }
}

// A key longer than the block size is hashed first.
TEST(Sign, KeysLongerThanTheBlockSize) {
  struct Case {
    TextView name;
    std::size_t bytes;
    std::string hex;
  };
  // The block is 64 bytes for SHA-256 and 128 bytes for SHA-384 and SHA-512, so 100 and 200 bytes
  // are beyond it.
  const Case cases[] = {
      {u"HS256", 100, "1a2bbef18022a09fe06d1f66b0265d579d481e010ceb20216f337d7aa89930d1"},
      {u"HS384", 200,
       "5297895cee2cfd76e5e851fd250cabc61263b2d07074ffbed0bf9d0f8be77b4de70599a210ef531f44157c80c0"
       "825781"},
      {u"HS512", 200,
       "66a4da9471a4069bc921fb3e66e623519165b738349c6c075789c54b449f601423cbf719df9cd2bbab3f4c7ea7"
       "b3f062bc162d210db4616788616b463dbbfa74"},
  };
  for (const auto& c : cases) {
    const SigningCredentials credentials = Credentials(PatternBytes(c.bytes), c.name);
    EXPECT_EQ(ToHex(Sign("eyJhbGciOiJIUzI1NiJ9.e30", credentials)), c.hex) << ToUtf8(c.name);
  }
}

// RFC 4231 test cases 1 to 7. The backend takes every key; Sign takes the
// ones that one of its names for the hash allows.
TEST(Sign, Rfc4231TestCases) {
  struct Case {
    int number;
    std::string key;
    std::string data;
    std::string sha256, sha384, sha512;  // case 5 gives only the first 128 bits
  };
  std::string key4;
  // The key of case 4 is the bytes 1 to 25 in order. It is long enough for A192CBC-HS384 but not
  // for HS256.
  for (char b = 1; b <= 25; ++b) key4 += b;
  const std::string big_key(131, '\xaa');
  const Case cases[] = {
      {1, std::string(20, '\x0b'), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7",
       "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af152e8b2"
       "fa9cb6",
       "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eae"
       "a3f4e4be9d914eeb61f1702e696c203a126854"},
      {2, "Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843",
       "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e8e2240ca5e69e2c78b3239ecfa"
       "b21649",
       "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8"
       "f0e6fdcaeab1a34d4a6b4b636e070a38bce737"},
      {3, std::string(20, '\xaa'), std::string(50, '\xdd'),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe",
       "88062608d3e6ad8a0aa2ace014c8a86f0aa635d947ac9febe83ef4e55966144b2a5ab39dc13814b94e3ab6e101"
       "a34f27",
       "fa73b0089d56a284efb0f0756c890be9b1b5dbdd8ee81a3655f83e33b2279d39bf3e848279a722c806b485a47e"
       "67c807b946a337bee8942674278859e13292fb"},
      {4, key4, std::string(50, '\xcd'),
       "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b",
       "3e8a69b7783c25851933ab6290af6ca77a9981480850009cc5577c6e1f573b4e6801dd23c4a7d679ccf8a386c6"
       "74cffb",
       "b0ba465637458c6990e5a8c5f61d4af7e576d97ff94b872de76f8050361ee3dba91ca5c11aa25eb4d679275cc5"
       "788063a5f19741120c4f2de2adebeb10a298dd"},
      {5, std::string(20, '\x0c'), "Test With Truncation", "a3b6167473100ee06e0c796c2955552b",
       "3abf34c3503b2a23a46efc619baef897", "415fad6271580a531d4179bc891d87a6"},
      {6, big_key, "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54",
       "4ece084485813e9088d2c63a041bc5b44f9ef1012a2b588f3cd11f05033ac4c60c2ef6ab4030fe8296248df163"
       "f44952",
       "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d"
       "6a1e5295e64f73f63f0aec8b915a985d786598"},
      {7, big_key,
       "This is a test using a larger than block-size key and a larger than block-size data. The "
       "key needs to be hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2",
       "6617178e941f020d351e2f254e8fd32c602420feb0b8fb9adccebb82461e99c5a678cc31e799176d3860e6110c"
       "46523e",
       "e37b6a775dc87dbaa4dfa9f96e5e3ffddebd71f8867289865df5a32d20cdc944b6022cac3c4982b10d5eeb55c3"
       "e4de15134676fb6de0446065c97440fa8c6a58"},
  };
  struct Hash {
    HashKind kind;
    std::size_t bytes;
    TextView short_key_name;  // the name with the smaller minimum
    std::size_t short_key_minimum;
    TextView name;
    std::size_t minimum;
    // Points to the column of Case that holds this hash's result, so one loop serves all three
    // hashes.
    std::string Case::*expected;
  };
  const Hash hashes[] = {
      {HashKind::Sha256, 32, u"A128CBC-HS256", 16, u"HS256", 32, &Case::sha256},
      {HashKind::Sha384, 48, u"A192CBC-HS384", 24, u"HS384", 48, &Case::sha384},
      {HashKind::Sha512, 64, u"A256CBC-HS512", 32, u"HS512", 64, &Case::sha512},
  };
  int signed_by_sign = 0;
  for (const auto& c : cases) {
    for (const auto& h : hashes) {
      const std::string& expected = c.*(h.expected);
      // Calls the HMAC directly, without any minimum. This is the only check for the four-byte key
      // of case 2, which is too short for every name.
      const std::string mac = Hmac(h.kind, BytesOf(c.key), c.data);
      EXPECT_EQ(mac.size(), h.bytes);
      // Only as many digits are compared as the case provides: 32 for case 5, the whole hash for
      // the others.
      EXPECT_EQ(ToHex(mac).substr(0, expected.size()), expected) << "case " << c.number;
      for (const auto& [name, minimum] :
           {std::pair{h.short_key_name, h.short_key_minimum}, std::pair{h.name, h.minimum}}) {
        // Sign would refuse this key, so the pair is passed over. The count after the loops makes
        // sure that no more pairs are skipped than expected.
        if (c.key.size() < minimum) continue;
        const std::string signature = Sign(c.data, Credentials(c.key, name));
        EXPECT_EQ(ToHex(signature).substr(0, expected.size()), expected)
            << "case " << c.number << " " << ToUtf8(name);
        ++signed_by_sign;
      }
    }
  }
  // Cases 1, 3, 4 and 5 with SHA-256, 4 with SHA-384, 6 and 7 with both names of every hash.
  EXPECT_EQ(signed_by_sign, 4 + 1 + 2 * 2 * 3);
}

TEST(Sign, Rfc7515AppendixA1) {
  // The header and payload are already encoded and are signed as these exact characters. The
  // encoded JSON contains line breaks, so encoding it afresh from a compact form would give
  // another signature.
  const std::string input =
      "eyJ0eXAiOiJKV1QiLA0KICJhbGciOiJIUzI1NiJ9"
      ".eyJpc3MiOiJqb2UiLA0KICJleHAiOjEzMDA4MTkzODAsDQogImh0dHA6Ly9leGFtcGxlLmNvbS9pc19yb290Ijp0cnV"
      "lfQ";
  // The JWK's "k", in the standard alphabet with padding.
  const SecretBytes key = DecodeBase64(
      u"AyM1SysPpbyDfgZld3umj1qzKObwVMkoqQ+EstJQLr/T+1qS0gZH75aKtMN3Yj0iPS4hcgUuTwjAzZr1Z9CAow==");
  // The decoded key has 64 bytes, twice the minimum of HS256 and exactly one SHA-256 block, so it
  // is used without being hashed first.
  const SigningCredentials credentials = MakeSigningCredentials(MakeSigningKey(key), u"HS256");
  EXPECT_EQ(EncodeBase64Url(Sign(input, credentials)),
            "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
}

// The Wycheproof vectors: every test's full HMAC, through Sign under the
// name of its hash that the key size allows, compared on the tag's length.
struct FieldValue {
  std::string name;
  std::string value;
};

// The "name": value pairs of a JSON text whose values are strings or numbers,
// in document order; other values give an empty text.
std::vector<FieldValue> Fields(const std::string& json) {
  std::vector<FieldValue> fields;
  // Expects i on the opening quote and leaves it just after the closing one. An escape loses its
  // backslash and keeps the next character, so \" gives a quote but \n gives the letter n.
  const auto read_string = [&](std::size_t& i) {
    std::string s;
    for (++i; i < json.size() && json[i] != '"'; ++i) {
      if (json[i] == '\\') ++i;
      s += json[i];
    }
    ++i;
    return s;
  };
  // The cast matters because isspace is undefined for negative values, which a plain char above
  // 127 can be.
  const auto skip_blanks = [&](std::size_t& i) {
    while (i < json.size() && std::isspace(static_cast<unsigned char>(json[i]))) ++i;
  };
  std::size_t i = 0;
  while ((i = json.find('"', i)) != std::string::npos) {
    std::string name = read_string(i);
    skip_blanks(i);
    // A string without a colon after it is an array element or other plain value. The index is
    // already past it, so the search moves on.
    if (i >= json.size() || json[i] != ':') continue;
    ++i;
    skip_blanks(i);
    std::string value;
    if (i < json.size() && json[i] == '"') {
      value = read_string(i);
    } else {
      // Takes digits only. For an array, an object or a word the value stays empty and the index
      // does not move, so names inside a nested value are still found by the next search.
      while (i < json.size() && std::isdigit(static_cast<unsigned char>(json[i])))
        value += json[i++];
    }
    fields.push_back({std::move(name), std::move(value)});
  }
  return fields;
}

TEST(Sign, WycheproofVectors) {
  const std::string folder = JWTMINT_VECTORS_DIR;
  struct File {
    std::string name;
    TextView short_key_name;
    std::size_t short_key_minimum;
    TextView name_full;
    std::size_t minimum;
  };
  const File files[] = {
      {"hmac_sha256_test.json", u"A128CBC-HS256", 16, u"HS256", 32},
      {"hmac_sha384_test.json", u"A192CBC-HS384", 24, u"HS384", 48},
      {"hmac_sha512_test.json", u"A256CBC-HS512", 32, u"HS512", 64},
  };
  for (const auto& file : files) {
    std::ifstream in(folder + "/" + file.name, std::ios::binary);
    ASSERT_TRUE(in) << file.name;
    std::stringstream text;
    text << in.rdbuf();
    std::size_t tag_bits = 0, declared = 0, run = 0;
    std::string id, key, msg, tag;
    for (const auto& field : Fields(text.str())) {
      if (field.name == "numberOfTests") declared = std::stoul(field.value);
      if (field.name == "tagSize") tag_bits = std::stoul(field.value);
      if (field.name == "tcId") id = field.value;
      if (field.name == "key") key = FromHex(field.value);
      if (field.name == "msg") msg = FromHex(field.value);
      if (field.name == "tag") tag = field.value;
      if (field.name != "result") continue;
      ++run;
      const TextView name = key.size() >= file.minimum ? file.name_full : file.short_key_name;
      ASSERT_GE(key.size(), file.short_key_minimum) << file.name << " " << id;
      const std::string mac = ToHex(Sign(msg, Credentials(key, name)));
      ASSERT_EQ(tag.size(), tag_bits / 4) << file.name << " " << id;
      if (field.value == "valid") {
        EXPECT_EQ(mac.substr(0, tag.size()), tag) << file.name << " " << id;
      } else {
        EXPECT_NE(mac.substr(0, tag.size()), tag) << file.name << " " << id;
      }
    }
    // Every vector of the file was read.
    EXPECT_EQ(run, declared) << file.name;
    EXPECT_GT(run, 0u) << file.name;
  }
}

}  // namespace
}  // namespace jwtmint::token
