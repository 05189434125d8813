#include <gtest/gtest.h>

#include <string>

#include "platform/path.hpp"

namespace jwtmint::platform {
namespace {

#ifndef _WIN32

// A name with bytes that are not UTF-8 shows as the same bytes given as an
// argument would: same count of U+FFFD, same code units.
TEST(PathText, IsShownAsTheSameBytesAreAsAnArgument) {
  const std::string names[] = {
      "/tmp/a\xff", "\xed\xa0\x80/x", "a\xe2\x82/b\xc3", "\xf0\x9f\x98\x80\x80", "plain", "",
  };
  for (const std::string& name : names) {
    const Text path = FromUtf8Escaping(name);
    EXPECT_EQ(ShownPath(path), FromUtf8(name)) << ::testing::PrintToString(name);
    EXPECT_EQ(ToUtf8Unescaping(path), name) << ::testing::PrintToString(name);
  }
  EXPECT_EQ(ShownPath(u"/tmp/a" + Text{0xDCFF}), u"/tmp/a\uFFFD");
  // The argument rule: an encoded surrogate shows as that lone surrogate.
  EXPECT_EQ(ShownPath(FromUtf8Escaping("\xed\xa0\x80")), (Text{0xD800}));
}

TEST(PathText, OfAFileTextOrTextNamesItsUtf8) {
  EXPECT_EQ(PathFromUtf8("@a\xff.rsp"), (Text{u'@', u'a', 0xDCFF, u'.', u'r', u's', u'p'}));
  EXPECT_EQ(PathFromUtf8("\xed\xa0\x80"), (Text{0xDCED, 0xDCA0, 0xDC80}));
  // A text of the program's own is never taken for escaped bytes.
  const Text texts[] = {u"jwtmint-0123", Text{u'x', 0xDCFF}, Text{0xD800}, u"\u00e9\U0001F600"};
  for (const Text& text : texts) EXPECT_EQ(ToUtf8Unescaping(PathFromText(text)), ToUtf8(text));
}

#else

// Windows names are UTF-16: a path text is the text itself.
TEST(PathText, IsTheTextItselfOnWindows) {
  const Text text{u'a', 0xDCFF, 0xD800, 0xFFFD};
  EXPECT_EQ(ShownPath(text), text);
  EXPECT_EQ(PathFromText(text), text);
  // A name in a file decodes as the rest of the file.
  EXPECT_EQ(PathFromUtf8("a\xff\xed\xa0\x80"), (Text{u'a', 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}));
}

#endif

}  // namespace
}  // namespace jwtmint::platform
