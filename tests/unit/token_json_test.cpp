/*
 * Checks how text is escaped for JSON and how an object is put together from its members. The
 * expected strings are exact, because the JSON text goes into the signed part of a token and a
 * different escape would change the signature.
 */
#include <gtest/gtest.h>

#include "token/json.hpp"

namespace jwtmint::token {
namespace {

using namespace std::string_literals;

TEST(EscapeJsonString, WritesEachCharacterByTheEscapingTable) {
  struct Case {
    Text text;
    std::string json;
  };
  // Escapes use four upper-case hex digits, except for the short forms such as \n. The s suffix on
  // a literal keeps an embedded NUL, which a plain pointer would take for the end of the text.
  const Case cases[] = {
      {u"alice@example.com", "alice@example.com"},
      {u"\"", "\\\""},
      {u"\\", "\\\\"},
      {u"\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
      {u"\0"s, "\\u0000"},
      {u"\x01\x0B\x1B\x1F", "\\u0001\\u000B\\u001B\\u001F"},
      {u"\x7F", "\\u007F"},
      {u"/'&+<>` ", "/'&+<>` "},
      // Controls, separators, private use and unassigned code points.
      {u"\u0080\u0085\u009F\u00A0", "\\u0080\\u0085\\u009F\\u00A0"},
      {u"\u1680\u2000\u200A\u202F\u205F\u3000", "\\u1680\\u2000\\u200A\\u202F\\u205F\\u3000"},
      {u"\u2028\u2029", "\\u2028\\u2029"},
      {u"\uE000\uF8FF", "\\uE000\\uF8FF"},
      {u"\u0378\uFDD0\uFFFE\uFFFF", "\\u0378\\uFDD0\\uFFFE\\uFFFF"},
      {u"\uFEFF", "\\uFEFF"},
      // Assigned letters, marks, symbols and format characters stay as UTF-8.
      {u"\u00E9\u00AD\u00A1", "\xC3\xA9\xC2\xAD\xC2\xA1"},
      {u"\u200B\u200D\u20AC", "\xE2\x80\x8B\xE2\x80\x8D\xE2\x82\xAC"},
      {u"\u0600\u061C", "\xD8\x80\xD8\x9C"},
      {u"\u4E00\uD7A3\uFFFD", "\xE4\xB8\x80\xED\x9E\xA3\xEF\xBF\xBD"},
      // Above U+FFFF: both surrogates escaped.
      {u"\U0001F600", "\\uD83D\\uDE00"},
      {u"\U0010FFFF", "\\uDBFF\\uDFFF"},
      // A surrogate without its partner.
      {u"\xD800"s, "\\uFFFD"},
      {u"\xDC00"s + u"\xD800", "\\uFFFD\\uFFFD"},
      {u"\xD83D"s + u"a", "\\uFFFDa"},
      {u"a\xDE00"s, "a\\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeJsonString(c.text), c.json) << c.json;
}

TEST(JsonObject, CompactMembersInTheOrderAdded) {
  JsonObject object;
  EXPECT_EQ(object.ToJson(), "{}");
  // String values pass through the escaping, so the inner quotes come out as \". Integers are
  // written without quotes and may exceed 32 bits, and an empty string is still written as a
  // member.
  object.AddString(u"sub", u"a \"b\"");
  object.AddInteger(u"nbf", 0);
  object.AddInteger(u"exp", 253'402'300'800);
  object.AddString(u"aud", u"");
  EXPECT_EQ(object.ToJson(), R"({"sub":"a \"b\"","nbf":0,"exp":253402300800,"aud":""})");
}

}  // namespace
}  // namespace jwtmint::token
