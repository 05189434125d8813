// Long ASCII runs are read a block at a time; a unit that ends a run must be
// found wherever it falls, at a block's edge or inside one.
#include "platform/scan.hpp"

#include <gtest/gtest.h>

#include <string>

#include "cli/response_file.hpp"
#include "platform/text.hpp"
#include "token/json.hpp"

namespace jwtmint {
namespace {

constexpr std::size_t kLongest = 49;  // three blocks of bytes and then some

TEST(PassingPrefix, StopsAtTheFirstFailingUnitWhereverItIs) {
  const auto letters = [](auto c) { return (c >= 0x61) & (c <= 0x7A); };
  for (std::size_t n = 0; n <= kLongest; ++n) {
    const std::string bytes(n, 'a');
    const Text units(n, u'a');
    EXPECT_EQ(scan::PassingPrefix(bytes.data(), n, letters), n);
    EXPECT_EQ(scan::PassingPrefix(units.data(), n, letters), n);
    for (std::size_t stop = 0; stop < n; ++stop) {
      std::string b = bytes;
      Text u = units;
      b[stop] = '!';
      u[stop] = 0x0161;  // beyond ASCII: only its low byte is a letter
      EXPECT_EQ(scan::PassingPrefix(b.data(), n, letters), stop) << n << " " << stop;
      EXPECT_EQ(scan::PassingPrefix(u.data(), n, letters), stop) << n << " " << stop;
    }
  }
}

// Each reader of long texts, with one unit that needs its own handling at
// every position of an ASCII run.
TEST(LongRuns, SpecialUnitsAreHandledAtEveryPosition) {
  for (std::size_t n = 1; n <= kLongest; ++n) {
    for (std::size_t at = 0; at < n; ++at) {
      const std::string head(at, 'a');
      const std::string tail(n - at - 1, 'z');
      const Text head16(at, u'a');
      const Text tail16(n - at - 1, u'z');
      const std::string where = std::to_string(n) + " " + std::to_string(at);

      EXPECT_EQ(FromUtf8(head + "\xc3\xa9" + tail), head16 + u"\u00E9" + tail16) << where;
      EXPECT_EQ(FromUtf8(head + "\xff" + tail), head16 + u"\uFFFD" + tail16) << where;

      EXPECT_EQ(token::EscapeJsonString(head16 + u"\"" + tail16), head + "\\\"" + tail) << where;
      EXPECT_EQ(token::EscapeJsonString(head16 + u"\n" + tail16), head + "\\n" + tail) << where;
      EXPECT_EQ(token::EscapeJsonString(head16 + u"\u00E9" + tail16), head + "\xc3\xa9" + tail)
          << where;

      using cli::ResponseWords;
      const auto expected = [&](std::vector<Text> list) {
        std::erase(list, Text());
        return list;
      };
      EXPECT_EQ(ResponseWords(head16 + u"\n" + tail16), expected({head16, tail16})) << where;
      EXPECT_EQ(ResponseWords(head16 + u"\r\n" + tail16), expected({head16, tail16})) << where;
      EXPECT_EQ(ResponseWords(head16 + u" " + tail16), expected({head16, tail16})) << where;
      EXPECT_EQ(ResponseWords(head16 + u"\u3000" + tail16), expected({head16, tail16})) << where;
      EXPECT_EQ(ResponseWords(u"x" + head16 + u"\"" + tail16 + u" y\""),
                (std::vector<Text>{u"x" + head16 + tail16 + u" y"}))
          << where;
    }
  }
}

}  // namespace
}  // namespace jwtmint
