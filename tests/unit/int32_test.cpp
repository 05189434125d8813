/*
 * Checks the conversion of text to a 32-bit signed integer, both through a result that carries a
 * status and through a call that throws. A table of inputs runs ParseInt32 over signs, padding,
 * range ends and foreign digits, then inputs of a million characters show that length alone
 * changes nothing. The throwing form comes last and is checked down to the exact message of its
 * failures.
 */
#include "cli/int32.hpp"

#include <gtest/gtest.h>

#include "platform/failure.hpp"

namespace jwtmint::cli {
namespace {

struct Case {
  Text text;
  Int32Status status;
  std::int32_t value = 0;
};

std::string Show(const Text& text) {
  std::string out;
  for (const char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += "\\u" + std::to_string(static_cast<unsigned>(c));
    }
  }
  return out;
}

TEST(ParseInt32, FollowsTheConversionRule) {
  using enum Int32Status;
  // Explicit lengths keep the zero characters that a bare literal would lose. Zeros may end the
  // text, even after white space, but nothing may follow them: 12, zero, space is Format. A stray
  // character outranks the range, so 99999999999x is Format and not Overflow.
  const Case cases[] = {
      {u"5", Ok, 5},
      {u"+5", Ok, 5},
      {u"-5", Ok, -5},
      {u"007", Ok, 7},
      {u"-0", Ok, 0},
      {u"  42  ", Ok, 42},
      {u" \t\n\v\f\r42 \t\n\v\f\r", Ok, 42},
      {Text(u"12\0\0", 4), Ok, 12},
      {Text(u" 12 \0", 5), Ok, 12},
      {u"2147483647", Ok, 2147483647},
      {u"-2147483648", Ok, -2147483647 - 1},
      {u"+0000000000002147483647", Ok, 2147483647},
      {u"2147483648", Overflow},
      {u"+2147483648", Overflow},
      {u"-2147483649", Overflow},
      {u"99999999999999999999999", Overflow},
      {u" 4294967296 ", Overflow},
      {u"", Format},
      {u"   ", Format},
      {u"+", Format},
      {u"-", Format},
      {u"- 1", Format},
      {u"+ 1", Format},
      {u"+-1", Format},
      {u"--1", Format},
      {u"1,000", Format},
      {u"1.5", Format},
      {u"1e3", Format},
      {u"0x10", Format},
      {u"1 2", Format},
      {u"12a", Format},
      {u"99999999999x", Format},
      {Text(u"12\0 ", 4), Format},
      {Text(u"\0"
            u"12",
            3),
       Format},
      {Text(u"1\0"
            u"2",
            3),
       Format},
      {u"\u0663", Format},        // Arabic-Indic digit three
      {u"\u0661\u0662", Format},  // Arabic-Indic twelve
      {u"\uFF15", Format},        // fullwidth digit five
      {u"\u00A05", Format},       // no-break space before
      {u"5\u2003", Format},       // em space after
      {u"\u22125", Format},       // minus sign
  };
  for (const auto& c : cases) {
    const Int32Result result = ParseInt32(c.text);
    EXPECT_EQ(result.status, c.status) << Show(c.text);
    // Rows that fail leave value at 0, and it is not compared for them.
    if (c.status == Ok) {
      EXPECT_EQ(result.value, c.value) << Show(c.text);
    }
  }
}

TEST(ParseInt32, TakesLongInputsWhole) {
  const std::size_t n = 1 << 20;
  EXPECT_EQ(ParseInt32(Text(n, u'0') + u"7").value, 7);
  EXPECT_EQ(ParseInt32(Text(n, u' ') + u"-1" + Text(n, u'\t') + Text(n, u'\0')).value, -1);
  EXPECT_EQ(ParseInt32(Text(n, u'9')).status, Int32Status::Overflow);
  // One bad character after a million nines still decides the status, so parsing cannot stop once
  // the range is exceeded.
  EXPECT_EQ(ParseInt32(Text(n, u'9') + u"x").status, Int32Status::Format);
}

TEST(ConvertInt32OrThrow, RaisesFormatAndOverflowFailures) {
  EXPECT_EQ(ConvertInt32OrThrow(u" -12 "), -12);
  try {
    ConvertInt32OrThrow(u"1.5");
    // Reached only when nothing was thrown; an exception of another type passes the handler and
    // GoogleTest reports it.
    ADD_FAILURE() << "no failure";
  } catch (const FormatFailure& failure) {
    EXPECT_EQ(failure.Message(), u"The input string '1.5' was not in a correct format.");
  }
  try {
    ConvertInt32OrThrow(u"");
    ADD_FAILURE() << "no failure";
  } catch (const FormatFailure& failure) {
    EXPECT_EQ(failure.Message(), u"The input string '' was not in a correct format.");
  }
  try {
    ConvertInt32OrThrow(u"2147483648");
    ADD_FAILURE() << "no failure";
  } catch (const OverflowFailure& failure) {
    EXPECT_EQ(failure.Message(), u"Value was either too large or too small for std::int32_t.");
  }
}

}  // namespace
}  // namespace jwtmint::cli
