#include <gtest/gtest.h>

#include "tests/unit/token_support.hpp"
#include "token/base64.hpp"

namespace jwtmint::token {
namespace {

using namespace std::string_literals;
using testing::FailureOf;
using testing::StringOf;

constexpr char kInvalid[] =
    "jwtmint::Failure: The input is not a valid Base-64 string as it contains a non-base 64 "
    "character, more than two padding characters, or an illegal character among the padding "
    "characters.";

TEST(DecodeBase64, DecodesWellFormedText) {
  struct Case {
    Text text;
    std::string bytes;
  };
  const Case cases[] = {
      {u"", ""},
      {u" \t\r\n", ""},
      {u"QQ==", "A"},
      {u"QUI=", "AB"},
      {u"QUJD", "ABC"},
      {u"QUJDRA==", "ABCD"},
      {u"+/+/", "\xfb\xff\xbf"},
      {u"AAAA", std::string(3, '\0')},
      // The four ignored characters, anywhere, also between the two "=".
      {u" Q Q = = ", "A"},
      {u"\tQ\rU\nJ D\r\n", "ABC"},
      {u"QQ= =", "A"},
      {u"QQ=\r\n=\t", "A"},
      {u"QUJ DQUJD", "ABCABC"},
      {u"Q\nUJDQUJDQQ==", "ABCABCA"},
      {u"QUJDQUJ=", "ABCAB"},
      // Bits beyond the last whole byte are ignored.
      {u"QR==", "A"},
      {u"Qf==", "A"},
      {u"QUJ=", "AB"},
      {u"//8=", "\xff\xff"},
      {u"//9=", "\xff\xff"},
  };
  for (const auto& c : cases) {
    SecretBytes bytes;
    EXPECT_EQ(FailureOf([&] { bytes = DecodeBase64(c.text); }), "no failure") << ToUtf8(c.text);
    EXPECT_EQ(StringOf(bytes), c.bytes) << ToUtf8(c.text);
  }
}

TEST(DecodeBase64, RefusesEverythingElseWithOneMessage) {
  const Text cases[] = {
      u"QQ",          // padding left out
      u"QUJ",         //
      u"Q",           //
      u"QUJDR",       //
      u"QQ=",         // half the padding
      u"QQ===",       // a third "="
      u"Q===",        //
      u"====",        //
      u"=QQQ",        // "=" not at the end of the group
      u"Q=QQ",        //
      u"QQ=Q",        //
      u"QQ==QUJD",    // "=" before the last group
      u"QUJDQU=D",    //
      u"QQ==x",       // a character after the padding
      u"QUI=\v",      // only tab, line feed, carriage return and blank are ignored
      u"QUJD-A==",    // Base64url characters
      u"QUJD_A==",    //
      u"QU\u00A0JD",  // no-break space
      u"\vQUJD",      // vertical tab
      u"\fQUJD",      // form feed
      u"QUJD\u3000",  // ideographic space
      u"QUJ\u00C4",   // above U+007F
      u"QUJ\u0141",   // low byte of an alphabet character
      u"QU\0JD"s,     // NUL
      u"QU.JD",       //
  };
  for (const auto& text : cases) {
    EXPECT_EQ(FailureOf([&] { DecodeBase64(text); }), kInvalid) << ToUtf8(text);
  }
}

TEST(DecodeBase64, LargeKeyWithLineBreaksRoundTrips) {
  std::string bytes(3 * 1024 * 1024 + 1, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) >> 3);
  // Standard alphabet with padding, broken into lines of 76 characters.
  const std::string url = EncodeBase64Url(bytes);
  Text text;
  text.reserve(url.size() + url.size() / 38 + 4);
  for (std::size_t i = 0; i < url.size(); ++i) {
    const char c = url[i] == '-' ? '+' : url[i] == '_' ? '/' : url[i];
    text += static_cast<char16_t>(c);
    if (i % 76 == 75) text += u"\r\n";
  }
  text.append((4 - url.size() % 4) % 4, u'=');
  EXPECT_EQ(StringOf(DecodeBase64(text)), bytes);
}

TEST(EncodeBase64Url, UsesTheUrlAlphabetWithoutPadding) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"", ""},
      {"f", "Zg"},
      {"fo", "Zm8"},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg"},
      {"fooba", "Zm9vYmE"},
      {"foobar", "Zm9vYmFy"},
      {"\xfb\xff\xbf", "-_-_"},
      {"\xff", "_w"},
      {std::string(2, '\0'), "AAA"},
  };
  for (const auto& c : cases) EXPECT_EQ(EncodeBase64Url(c.bytes), c.text) << c.text;
}

// Bytes that give every 12-bit value in both halves of a group, against
// encoding one 6-bit value at a time.
TEST(EncodeBase64Url, EveryGroupOfThreeBytesMatchesTheAlphabet) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string bytes;
  std::string expected;
  for (std::uint32_t v = 0; v < 4096; ++v) {
    const std::uint32_t group = v << 12 | (4095 - v);
    bytes += static_cast<char>(group >> 16);
    bytes += static_cast<char>((group >> 8) & 0xFF);
    bytes += static_cast<char>(group & 0xFF);
    for (int shift = 18; shift >= 0; shift -= 6) expected += kAlphabet[(group >> shift) & 63];
  }
  EXPECT_EQ(EncodeBase64Url(bytes), expected);
}

}  // namespace
}  // namespace jwtmint::token
