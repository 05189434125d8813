/*
 * Checks the conversion between UTF-8 bytes and UTF-16 text in both directions, the white space
 * functions, and the messages of the failure types. Malformed input is expected to give
 * replacement characters, not an exception.
 */
#include "platform/text.hpp"

#include <gtest/gtest.h>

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
