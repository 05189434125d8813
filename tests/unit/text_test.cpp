#include "platform/text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.hpp"

namespace jwtmint {
namespace {

TEST(Utf8, DecodesAndEncodesRoundTrip) {
  const std::string bytes = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";
  const Text text = FromUtf8(bytes);
  // Ten bytes become five units, since the four-byte character turns into a surrogate pair.
  EXPECT_EQ(text, (Text{u'a', 0x00E9, 0x20AC, 0xD83D, 0xDE00}));
  EXPECT_EQ(ToUtf8(text), bytes);
}

TEST(Utf8, InvalidInputBecomesReplacementOrLoneSurrogate) {
  struct Case {
    std::string bytes;
    Text text;
  };
  // A sequence that breaks off gives one replacement for the bytes read so far, and the next
  // character survives. Overlong forms and values above U+10FFFF give one replacement for each
  // byte.
  const Case cases[] = {
      {"\xff", Text{0xFFFD}},
      {"a\x80z", Text{u'a', 0xFFFD, u'z'}},
      {"\xc3", Text{0xFFFD}},
      {"\xe2\x82z", Text{0xFFFD, u'z'}},
      {"\xc0\xaf", Text{0xFFFD, 0xFFFD}},
      {"\xed\xa0\x80", Text{0xD800}},
      {"\xf4\x90\x80\x80", Text{0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
  };
  for (const auto& c : cases) EXPECT_EQ(FromUtf8(c.bytes), c.text) << c.bytes;
}

TEST(Utf8, StrictDecodingReplacesEncodedSurrogatesToo) {
  struct Case {
    std::string bytes;
    Text text;
    bool replaced;
  };
  constexpr char16_t R = 0xFFFD;
  const Case cases[] = {
      {"a\xc3\xa9\xf0\x9f\x98\x80", Text{u'a', 0x00E9, 0xD83D, 0xDE00}, false},
      {"\xed\x9f\xbf\xee\x80\x80", Text{0xD7FF, 0xE000}, false},
      {"\xed\xa0\x80", Text{R, R, R}, true},
      {"a\xed\xa0\xbd\xed\xb8\x80z", Text{u'a', R, R, R, R, R, R, u'z'}, true},
      {"\xed\xbf", Text{R, R}, true},
      {"\xed", Text{R}, true},
      {"\xe0\x80\x80", Text{R, R, R}, true},
      {"\xe2\x82z", Text{R, u'z'}, true},
      {"\xff", Text{R}, true},
      {"", Text{}, false},
  };
  for (const auto& c : cases) {
    bool replaced = !c.replaced;
    EXPECT_EQ(FromUtf8Strict(c.bytes, &replaced), c.text) << c.bytes;
    EXPECT_EQ(replaced, c.replaced) << c.bytes;
  }
  // Command-line arguments keep an encoded surrogate as that lone surrogate.
  EXPECT_EQ(FromUtf8("\xed\xa0\xbd\xed\xb8\x80"), (Text{0xD83D, 0xDE00}));
}

TEST(Utf8, EscapingKeepsEachInvalidByte) {
  struct Case {
    std::string bytes;
    Text text;
  };
  const Case cases[] = {
      {"a\xff"
       "b",
       Text{u'a', 0xDCFF, u'b'}},
      {"\xed\xa0\x80", Text{0xDCED, 0xDCA0, 0xDC80}},
      {"\xe2\x82z", Text{0xDCE2, 0xDC82, u'z'}},
      {"\xe2\x82\xac\xf0\x9f\x98\x80", Text{0x20AC, 0xD83D, 0xDE00}},
      {"\xc0\xaf", Text{0xDCC0, 0xDCAF}},
      {"\xef\xbf\xbd", Text{0xFFFD}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FromUtf8Escaping(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(ToUtf8Unescaping(c.text), c.bytes) << c.bytes;
  }
  // A lone surrogate that is no escape, or half a pair, is written as U+FFFD.
  EXPECT_EQ(ToUtf8Unescaping(Text{0xD800, u'x', 0xDC7F, 0xDD00}),
            "\xef\xbf\xbdx\xef\xbf\xbd\xef\xbf\xbd");
  EXPECT_EQ(ToUtf8(Text{0xDCFF}), "\xef\xbf\xbd");
}

// Every string of up to two bytes, and of up to four bytes from the bytes
// where UTF-8's rules change.
std::vector<std::string> ByteStrings() {
  std::vector<std::string> all{""};
  for (int a = 0; a < 256; ++a) {
    all.emplace_back(1, static_cast<char>(a));
    for (int b = 0; b < 256; ++b) all.push_back({static_cast<char>(a), static_cast<char>(b)});
  }
  const unsigned char edges[] = {0x00, 'a',  0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0,
                                 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xED, 0xEF, 0xF0, 0xF4, 0xF5};
  for (const unsigned char a : edges) {
    for (const unsigned char b : edges) {
      for (const unsigned char c : edges) {
        const std::string three{static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
        all.push_back(three);
        for (const unsigned char d : edges) all.push_back(three + static_cast<char>(d));
      }
    }
  }
  return all;
}

TEST(Utf8, EscapingIsExactlyReversibleAndAgreesWithStrictDecoding) {
  for (const std::string& bytes : ByteStrings()) {
    const Text escaped = FromUtf8Escaping(bytes);
    ASSERT_EQ(ToUtf8Unescaping(escaped), bytes) << ::testing::PrintToString(bytes);
    bool replaced = false;
    const Text strict = FromUtf8Strict(bytes, &replaced);
    // Escapes stand exactly where the strict decoder replaces; nothing else
    // is a lone surrogate.
    std::size_t escapes = 0;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
      const char16_t c = escaped[i];
      if (IsHighSurrogate(c)) {
        ASSERT_TRUE(i + 1 < escaped.size() && IsLowSurrogate(escaped[i + 1]));
        ++i;
      } else if (IsLowSurrogate(c)) {
        ASSERT_TRUE(c >= 0xDC80 && c <= 0xDCFF) << ::testing::PrintToString(bytes);
        ++escapes;
      }
    }
    EXPECT_EQ(escapes > 0, replaced) << ::testing::PrintToString(bytes);
    if (!replaced) {
      EXPECT_EQ(escaped, strict) << ::testing::PrintToString(bytes);
    }
  }
}

TEST(Utf8, LoneSurrogateIsWrittenAsReplacement) {
  EXPECT_EQ(ToUtf8(Text{u'x', 0xDC00, u'y'}), "x\xef\xbf\xbdy");
  EXPECT_EQ(ToUtf8(Text{0xD83D}), "\xef\xbf\xbd");
}

TEST(WhiteSpace, FollowsTheUnicodeProperty) {
  for (char16_t c : std::u16string_view(
           u"\t\n\v\f\r \u0085\u00a0\u1680\u2000\u200a\u2028\u2029\u202f\u205f\u3000")) {
    EXPECT_TRUE(IsWhiteSpace(c)) << int(c);
  }
  // The length is given because the text starts with NUL, which would otherwise end it at once.
  for (char16_t c : std::u16string_view(u"\0\x1f\u200b\ufeff\u180ea", 6)) {
    EXPECT_FALSE(IsWhiteSpace(c)) << int(c);
  }
  EXPECT_EQ(TrimWhiteSpace(u"\u3000 a b\t"), u"a b");
  EXPECT_TRUE(IsBlank(u""));
  EXPECT_FALSE(IsBlank(u"\u200B"));
}

TEST(Failure, MessageCarriesTheParameterSuffixOnlyWithAName) {
  EXPECT_EQ(ArgumentFailure(u"Bad.", u"value").Message(), u"Bad. (Parameter 'value')");
  EXPECT_EQ(ArgumentFailure(u"Bad.", u"").Message(), u"Bad.");
  EXPECT_EQ(ArgumentFailure(u"Bad.", std::nullopt).Message(), u"Bad.");
  EXPECT_EQ(Failure(u"Plain.").Message(), u"Plain.");
  EXPECT_STREQ(ArgumentFailure(u"\u00e9", u"x").what(), "\xc3\xa9 (Parameter 'x')");
}

}  // namespace
}  // namespace jwtmint
