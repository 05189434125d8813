/*
 * Tests edit distances, typo suggestions, the parse diagram, completions and environment
 * directives, with the token command wherever a command is needed. Apart from the distance tests,
 * each test skips the reader, fills a ParsedCommandLine by hand and checks what is made from it.
 * For suggestions the order of calls matters: SuggestForUnmatched has the command and records its
 * findings in the parsed line, and TypoSuggestions and IsSecretUnmatched then answer from that
 * line alone.
 */
#include "cli/directives.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>

#include "cli/suggest.hpp"
#include "cli/typo.hpp"
#include "platform/console.hpp"
#include "platform/environment.hpp"
#include "platform/failure.hpp"
#include "token_command.hpp"

namespace jwtmint::cli {
namespace {

// The token command's options, named "jwtmint", with the facility's own.

// Option indexes of MakeCommand.
enum : std::size_t { kSub, kKey, kExpiry, kIss, kAud, kAlg, kVersion, kHelp };

// Lets a failed comparison print readable text instead of UTF-16 units.
std::string Utf8(const Text& text) { return ToUtf8(text); }

// The plain dynamic-programming distance, to check the banded one against.
std::size_t FullDistance(TextView a, TextView b) {
  // d[i][j] is the distance between the first i units of a and the first j of b. The extra row and
  // column stand for the empty prefix, whose distance is the other prefix's length.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The cheapest of deleting a unit of a, inserting one of b, or pairing the two, which is
      // free when they are equal.
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
    }
  }
  return d[a.size()][b.size()];
}

// Swapped neighbours get no special price, so "ab" to "ba" costs two. "--version" to "-h" is seven
// deletions and one substitution. Both orders are tried since the distance must be symmetric.
TEST(EditDistance, CountsInsertionsDeletionsAndSubstitutions) {
  struct Case {
    Text a;
    Text b;
    std::size_t distance;
  };
  const Case cases[] = {
      {u"", u"", 0},
      {u"", u"abc", 3},
      {u"--sub", u"--sub", 0},
      {u"--sub", u"--subx", 1},
      {u"--sub", u"--sud", 1},
      {u"--sub", u"--SUB", 3},
      {u"ab", u"ba", 2},
      {u"kitten", u"sitting", 3},
      {u"intention", u"execution", 5},
      {u"--version", u"-h", 8},
      // Code units: two emoji that share their high surrogate.
      {Text{0xD83D, 0xDE00}, Text{0xD83D, 0xDE01}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << Utf8(c.a) << " / " << Utf8(c.b);
    EXPECT_EQ(EditDistance(c.b, c.a), c.distance) << Utf8(c.b) << " / " << Utf8(c.a);
  }
}

TEST(EditDistance, BoundedAgreesWithTheFullComputation) {
  // The fixed seed lets a failure be repeated, and an alphabet of three letters makes equal units
  // frequent, so small distances occur as well as large ones.
  std::mt19937 random(12345);
  std::uniform_int_distribution<std::size_t> length(0, 9);
  std::uniform_int_distribution<int> letter(0, 2);
  const auto make = [&] {
    Text text(length(random), u'a');
    for (auto& c : text) c = static_cast<char16_t>(u'a' + letter(random));
    return text;
  };
  // Short texts, then texts around the length where the rows leave the stack.
  for (const auto& [low, high] : {std::pair<std::size_t, std::size_t>{0, 9}, {28, 36}}) {
    // make holds length by reference, so the new range applies to the texts it builds next.
    length = std::uniform_int_distribution<std::size_t>(low, high);
    for (int round = 0; round < 2000; ++round) {
      const Text a = make();
      const Text b = make();
      const std::size_t full = FullDistance(a, b);
      EXPECT_EQ(EditDistance(a, b), full) << Utf8(a) << " / " << Utf8(b);
      for (std::size_t limit = 0; limit <= 4; ++limit) {
        // The bounded version gives the exact distance up to limit and limit + 1 for anything
        // beyond it: a distance of 5 with limit 3 gives 4.
        EXPECT_EQ(BoundedEditDistance(a, b, limit), std::min(full, limit + 1))
            << Utf8(a) << " / " << Utf8(b) << " limit " << limit;
      }
    }
  }
}

TEST(EditDistance, BoundedHandlesMegabyteTexts) {
  // A full table for two such texts would need 2^40 cells, so the work has to stay within the
  // limit. Against "--sub" the lengths alone differ by more than 3, which gives 4; the changed
  // copy has one substitution and one added unit, hence 2.
  const Text huge(1 << 20, u'x');
  EXPECT_EQ(BoundedEditDistance(huge, u"--sub", 3), 4u);
  EXPECT_EQ(BoundedEditDistance(u"--sub", huge, 3), 4u);
  Text changed = huge;
  changed[changed.size() / 2] = u'y';
  changed.push_back(u'z');
  EXPECT_EQ(BoundedEditDistance(huge, changed, 3), 2u);
  EXPECT_EQ(BoundedEditDistance(huge, huge, 3), 0u);
  EXPECT_EQ(BoundedEditDistance(huge, Text(1 << 20, u'y'), 3), 4u);
}

// The expected output for one argument: the heading, then one alias per line, with a line end
// after the last one too.
Text Block(const Text& argument, std::initializer_list<const char16_t*> aliases) {
  const Text eol(platform::kLineEnd);
  Text out = u"'" + argument + u"' was not matched. Did you mean one of the following?" + eol;
  for (const char16_t* alias : aliases) out += Text(alias) + eol;
  return out;
}

// Equal distances are ordered by the longer common prefix, then by the order of the options, and
// an option appears with one alias at most. "7" is two edits from each one-letter alias, yet help
// is offered as "-h" and not also as "-?".
TEST(TypoSuggestions, NearestAliasesAtTheSmallestDistance) {
  struct Case {
    Text argument;
    Text expected;
  };
  const Case cases[] = {
      {u"--subx", Block(u"--subx", {u"--sub"})},
      // One substitution from both; the longer common prefix comes first.
      {u"--sud", Block(u"--sud", {u"--sub", u"--aud"})},
      {u"--SUB", Block(u"--SUB", {u"--sub", u"--key", u"--iss", u"--aud", u"--alg"})},
      {u"7", Block(u"7", {u"-s", u"-k", u"-h"})},
      {u"", Block(u"", {u"-s", u"-k", u"-h"})},
      {u"s", Block(u"s", {u"-s"})},
      {u"k", Block(u"k", {u"-k"})},
      {u"h", Block(u"h", {u"-h"})},
      {u"?", Block(u"?", {u"-?"})},
      {u"--versio", Block(u"--versio", {u"--version"})},
      // "/h" and "/?" are both one away; "/?" shares the longer prefix.
      {u"/?h", Block(u"/?h", {u"/?"})},
      {u"--completely-different", u""},
      {Text(1 << 20, u'x'), u""},
  };
  const Command command = jwtmint::testing::TokenCommand();
  for (const auto& c : cases) {
    ParsedCommandLine parsed;
    parsed.unmatched = {c.argument};
    SuggestForUnmatched(command, parsed);
    // The argument is cut for the message because one case is a megabyte long.
    EXPECT_EQ(Utf8(TypoSuggestions(parsed)), Utf8(c.expected)) << Utf8(c.argument.substr(0, 40));
  }
}

TEST(TypoSuggestions, OneBlockPerUnmatchedArgumentInOrder) {
  const Command command = jwtmint::testing::TokenCommand();
  ParsedCommandLine parsed;
  parsed.unmatched = {u"k", u"nothing-like-any-alias", u"--ke"};
  SuggestForUnmatched(command, parsed);
  EXPECT_EQ(Utf8(TypoSuggestions(parsed)), Utf8(Block(u"k", {u"-k"}) + Block(u"--ke", {u"--key"})));

  // Repeated arguments are not merged: 10000 equal ones give 10000 blocks. Comparing the size and
  // the last block keeps a failure from printing the whole text.
  ParsedCommandLine many;
  many.unmatched.assign(10000, u"s");
  SuggestForUnmatched(command, many);
  const Text out = TypoSuggestions(many);
  const Text block = Block(u"s", {u"-s"});
  ASSERT_EQ(out.size(), block.size() * 10000);
  EXPECT_EQ(out.substr(out.size() - block.size()), block);
}

// A misspelt key option leaves its value behind as an unmatched argument, which must not be shown.
// An argument is secret when it was read right after one whose suggestions include an alias of the
// key. "-j" suggests "-k" among others, which hides "kk"; "kk" suggests "-k" too, which hides the
// third argument.
TEST(TypoSuggestions, TheWordAfterOneThatNamesTheKeyIsSecret) {
  const Command command = jwtmint::testing::TokenCommand();
  struct Case {
    std::vector<Text> unmatched;
    std::vector<std::size_t> after_unmatched;  // read right after the one before
    std::vector<bool> secret;
    Text expected;
  };
  const Case cases[] = {
      {{u"--kye", u"SECRET"}, {1}, {false, true}, Block(u"--kye", {u"--key"})},
      // Read apart, as when a value came between them.
      {{u"--kye", u"SECRET"}, {}, {false, false}, Block(u"--kye", {u"--key"})},
      // One of several suggestions is enough; a secret argument's own
      // suggestions count too, and it shows as "***".
      {{u"-j", u"kk", u"far-from-every-alias"},
       {1, 2},
       {false, true, true},
       Block(u"-j", {u"-s", u"-k", u"-h"}) + Block(u"***", {u"-k"})},
      {{u"--sbu", u"far-from-every-alias"}, {1}, {false, false}, Block(u"--sbu", {u"--sub"})},
  };
  for (const auto& c : cases) {
    ParsedCommandLine parsed;
    parsed.unmatched = c.unmatched;
    // Marking 1 says that the second argument directly followed the first; without the mark the
    // two are unrelated.
    for (const std::size_t i : c.after_unmatched) Mark(parsed.after_unmatched, i);
    SuggestForUnmatched(command, parsed);
    std::vector<bool> secret;
    for (std::size_t i = 0; i < c.unmatched.size(); ++i) {
      secret.push_back(parsed.IsSecretUnmatched(i));
    }
    EXPECT_EQ(secret, c.secret) << Utf8(c.unmatched.front());
    EXPECT_EQ(Utf8(TypoSuggestions(parsed)), Utf8(c.expected)) << Utf8(c.unmatched.front());
  }
}

// The last field tells a given entry, false, from one made of a default, true.
OptionEntry Given(std::size_t option, Text spelling, std::vector<Text> values) {
  return {option, std::move(spelling), std::move(values), false};
}

// The defaults of the options not given, as reading makes them when help
// was not read.
void AddDefaults(ParsedCommandLine& parsed) {
  const OptionEntry defaults[] = {{kExpiry, u"--expiry", {u"5"}, true},
                                  {kAud, u"--aud", {u"Kelvane"}, true},
                                  {kAlg, u"--alg", {u"HS512"}, true}};
  for (const auto& entry : defaults) {
    // Appended behind the given entries, so their indexes stay as they were.
    if (parsed.EntryOf(entry.option) == nullptr) parsed.entries.push_back(entry);
  }
}

// Errors name entries by their index in given, which holds because the defaults are added behind
// them. Pass false for defaults when the case has read help.
ParsedCommandLine Parsed(std::vector<OptionEntry> given, std::vector<ParseError> errors = {},
                         std::vector<Text> unmatched = {}, bool defaults = true) {
  ParsedCommandLine parsed;
  parsed.command_text = u"jwtmint";
  parsed.entries = std::move(given);
  if (defaults) AddDefaults(parsed);
  parsed.errors = std::move(errors);
  parsed.unmatched = std::move(unmatched);
  return parsed;
}

// The end of a diagram in which none of the three options with a default was given.
constexpr char16_t kDefaults[] = u" *[ --expiry <5> ] *[ --aud <Kelvane> ] *[ --alg <HS512> ]";

// "*" stands before an item filled from a default and "!" before the part an error belongs to: the
// command, one entry or, for EntryValue, its value. Key values show as "***" under either
// spelling, once per value. A lifetime that converts is shown as the number, so "+007" becomes 7,
// while "1.5" keeps its text.
TEST(ParseDiagram, ShowsItemsMarksAndValues) {
  struct Case {
    const char* name;
    ParsedCommandLine parsed;
    Text expected;
  };
  const Case cases[] = {
      {"complete, key masked",
       Parsed({Given(kSub, u"--sub", {u"alice"}), Given(kKey, u"-k", {u"c2VjcmV0"}),
               Given(kIss, u"--iss", {u"me"})}),
       u"[ jwtmint [ --sub <alice> ] [ -k <***> ] [ --iss <me> ]" + Text(kDefaults) + u" ]"},
      {"nothing given",
       Parsed({}, {{u"Option '--sub' is required.", ErrorItem::Command, 0},
                   {u"Option '--key' is required.", ErrorItem::Command, 0}}),
       u"![ jwtmint" + Text(kDefaults) + u" ]"},
      {"lifetime converted",
       Parsed({Given(kExpiry, u"--expiry", {u"+007"}), Given(kSub, u"-s", {u""}),
               Given(kKey, u"--key", {u"k"})}),
       u"[ jwtmint [ --expiry <7> ] [ -s <> ] [ --key <***> ] *[ --aud <Kelvane> ] *[ --alg "
       u"<HS512> ] ]"},
      {"lifetime does not convert",
       Parsed({Given(kSub, u"--sub", {u"a"}), Given(kKey, u"--key", {u"k"}),
               Given(kExpiry, u"--expiry", {u"1.5"})},
              {{u"Cannot parse", ErrorItem::EntryValue, 2}}),
       u"[ jwtmint [ --sub <a> ] [ --key <***> ] [ --expiry !<1.5> ] *[ --aud <Kelvane> ] *[ "
       u"--alg <HS512> ] ]"},
      {"repeated options",
       Parsed({Given(kSub, u"--sub", {u"a", u"b"}), Given(kKey, u"-k", {u"k1", u"k2", u"k3"}),
               Given(kExpiry, u"--expiry", {u"1", u"2"})},
              {{u"expects a single argument", ErrorItem::Entry, 0},
               {u"expects a single argument", ErrorItem::Entry, 1},
               {u"expects a single argument", ErrorItem::Entry, 2}}),
       u"[ jwtmint ![ --sub <a> <b> ] ![ -k <***> <***> <***> ] ![ --expiry <1> <2> ] *[ --aud "
       u"<Kelvane> ] *[ --alg <HS512> ] ]"},
      {"option without a value",
       Parsed({Given(kSub, u"--sub", {}), Given(kKey, u"--key", {})},
              {{u"Required argument missing", ErrorItem::Entry, 0},
               {u"Required argument missing", ErrorItem::Entry, 1}}),
       u"[ jwtmint ![ --sub ] ![ --key ]" + Text(kDefaults) + u" ]"},
      {"unmatched arguments",
       Parsed({Given(kSub, u"--sub", {u"a"}), Given(kKey, u"--key", {u"k"})},
              {{u"Unrecognized", ErrorItem::Command, 0}, {u"Unrecognized", ErrorItem::Command, 0}},
              {u"x y", u""}),
       u"![ jwtmint [ --sub <a> ] [ --key <***> ]" + Text(kDefaults) + u" ]   ?\?\?--> x y "},
      {"help read",
       Parsed({Given(kHelp, u"-?", {}), Given(kSub, u"--sub", {u"a"})},
              {{u"Unrecognized", ErrorItem::Command, 0}}, {u"zz"}, false),
       u"![ jwtmint [ -? ] [ --sub <a> ] ]   ?\?\?--> zz"},
      {"secret values and unmatched arguments",
       [] {
         // The marks are set on the finished object because Parsed takes none. They hide single
         // values: "kSECRET" but not the "b" after it. The key needs no mark to be masked.
         ParsedCommandLine parsed =
             Parsed({Given(kSub, u"-s", {u"kSECRET", u"b"}), Given(kExpiry, u"--expiry", {u"-kS"}),
                     Given(kKey, u"--key", {u"k"})},
                    {}, {u"x", u"SECRET", u"y"});
         Mark(parsed.entries[0].secret_values, 0);
         Mark(parsed.entries[1].secret_values, 0);
         Mark(parsed.secret_unmatched, 1);
         return parsed;
       }(),
       u"[ jwtmint [ -s <***> <b> ] [ --expiry <***> ] [ --key <***> ] *[ --aud <Kelvane> ] *[ "
       u"--alg <HS512> ] ]   ?\?\?--> x *** y"},
      {"version with another option",
       Parsed({Given(kVersion, u"--version", {}), Given(kSub, u"--sub", {u"a"}),
               Given(kKey, u"--key", {u"k"})},
              {{u"version error", ErrorItem::Entry, 0}}),
       u"[ jwtmint ![ --version ] [ --sub <a> ] [ --key <***> ]" + Text(kDefaults) + u" ]"},
  };
  const Command command = jwtmint::testing::TokenCommand();
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8(ParseDiagram(command, c.parsed)), Utf8(c.expected)) << c.name;
  }
}

TEST(ParseDiagram, ShowsTheHeadArgumentAndDefaultsLast) {
  ParsedCommandLine parsed;
  parsed.command_text = u"/usr/local/bin/jwtmint";
  AddDefaults(parsed);
  // A given entry listed after the defaults still comes first.
  parsed.entries.push_back(Given(kAud, u"--aud", {u"them"}));
  // Removes the default audience at index 1, leaving expiry, alg and the given aud in that order,
  // so the diagram itself has to move aud to the front.
  parsed.entries.erase(parsed.entries.begin() + 1);
  EXPECT_EQ(Utf8(ParseDiagram(jwtmint::testing::TokenCommand(), parsed)),
            "[ /usr/local/bin/jwtmint [ --aud <them> ] *[ --expiry <5> ] *[ --alg <HS512> ] ]");
}

// Element 0 of the command line, which may stand at the head of a "suggest" text.
constexpr TextView kHead = jwtmint::testing::kElement0;

ParsedCommandLine WithDirectives(std::vector<Directive> directives) {
  ParsedCommandLine parsed;
  parsed.command_text = u"jwtmint";
  parsed.directives = std::move(directives);
  return parsed;
}

// The aliases come in code unit order, "-" before "/" and "--" before "-?". A negative position
// converts and is accepted; "bad" after it would raise if it were read.
TEST(Completions, EmptyTextOffersEveryAliasInOrder) {
  Text all;
  for (const char16_t* alias : {u"--alg", u"--aud", u"--expiry", u"--help", u"--iss", u"--key",
                                u"--sub", u"--version", u"-?", u"-h", u"-k", u"-s", u"/?", u"/h"}) {
    all += alias;
    all += platform::kLineEnd;
  }
  const Command command = jwtmint::testing::TokenCommand();
  EXPECT_EQ(Utf8(Completions(command, WithDirectives({{u"suggest", std::nullopt}}), kHead)),
            Utf8(all));
  // The first directive with a value gives the position; later ones do not count.
  EXPECT_EQ(
      Utf8(Completions(
          command,
          WithDirectives({{u"suggest", std::nullopt}, {u"suggest", u"-3"}, {u"suggest", u"bad"}}),
          kHead)),
      Utf8(all));
}

// A missing value and an empty one differ: std::nullopt is passed over above, but an empty string
// is taken as a position and does not convert. 2147483648 is well formed but one more than a
// signed 32-bit integer holds, hence the other failure type.
TEST(Completions, PositionThatDoesNotConvertRaises) {
  const Command command = jwtmint::testing::TokenCommand();
  try {
    Completions(command, WithDirectives({{u"suggest", u"12a"}}), kHead);
    FAIL() << "no failure";
  } catch (const FormatFailure& failure) {
    EXPECT_EQ(Utf8(failure.Message()), "The input string '12a' was not in a correct format.");
  }
  try {
    Completions(command, WithDirectives({{u"suggest", u""}}), kHead);
    FAIL() << "no failure";
  } catch (const FormatFailure& failure) {
    EXPECT_EQ(Utf8(failure.Message()), "The input string '' was not in a correct format.");
  }
  EXPECT_THROW(Completions(command, WithDirectives({{u"suggest", u"2147483648"}}), kHead),
               OverflowFailure);
}

// The text is split at its first "=" and both sides lose their Unicode white space, so the second
// directive gives "x=y". A value that is empty after trimming removes the variable. Directives
// without "=", without a name or without a value are skipped, and "Env" changes nothing because
// case counts.
TEST(EnvDirectives, SetTrimmedVariablesAndRemoveEmptyOnes) {
  platform::SetVariable(u"JWTMINT_ENV_KEEP", u"kept");
  platform::SetVariable(u"JWTMINT_ENV_GONE", u"here");
  platform::SetVariable(u"JWTMINT_ENV_SET", u"");
  ParsedCommandLine parsed = WithDirectives({
      {u"env", u" JWTMINT_ENV_SET = a b "},
      {u"env", u"\u3000JWTMINT_ENV_EQ\t=x=y\u00a0"},
      {u"env", u"JWTMINT_ENV_GONE=  "},
      {u"env", u"JWTMINT_ENV_KEEP"},  // no "="
      {u"env", u" =JWTMINT_ENV_KEEP"},
      {u"env", std::nullopt},
      {u"Env", u"JWTMINT_ENV_KEEP=changed"},
      {u"parse", u"JWTMINT_ENV_KEEP=changed"},
  });
  ApplyEnvDirectives(parsed);
  EXPECT_EQ(platform::GetVariable(u"JWTMINT_ENV_SET"), std::optional<Text>(u"a b"));
  EXPECT_EQ(platform::GetVariable(u"JWTMINT_ENV_EQ"), std::optional<Text>(u"x=y"));
  EXPECT_EQ(platform::GetVariable(u"JWTMINT_ENV_GONE"), std::nullopt);
  EXPECT_EQ(platform::GetVariable(u"JWTMINT_ENV_KEEP"), std::optional<Text>(u"kept"));
}

}  // namespace
}  // namespace jwtmint::cli
