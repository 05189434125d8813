#include "cli/validate.hpp"

#include <gtest/gtest.h>

#include <string>

#include "token_command.hpp"

namespace jwtmint::cli {
namespace {

// Indices of the options: the six of the token command, then version and help.
enum : std::size_t { kSub, kKey, kExpiry, kIss, kAud, kAlg, kVersion, kHelp };

// An option as typed by the user, which the final false tells apart from a default. Leaving out
// the values stands for an option typed without one.
OptionEntry Given(std::size_t option, Text spelling, std::vector<Text> values = {}) {
  return {option, std::move(spelling), std::move(values), false};
}
OptionEntry Defaulted(std::size_t option, Text spelling, Text value) {
  return {option, std::move(spelling), {std::move(value)}, true};
}

// One line per error. The item is printed as its number, and since the position of a line counts,
// two lists with the same errors in another order compare as different.
std::string Show(const std::vector<ParseError>& errors) {
  std::string out;
  for (const auto& e : errors) {
    out += ToUtf8(e.message) + " [item " + std::to_string(static_cast<int>(e.item)) + ", entry " +
           std::to_string(e.entry) + "]\n";
  }
  return out;
}

// The entry index in each expected error points into entries, so reordering the entries of a case
// means renumbering its errors. Errors on the command itself carry index 0.
struct Case {
  const char* name;
  std::vector<OptionEntry> entries;
  std::vector<Text> unmatched;
  bool help_read = false;
  std::vector<ParseError> expected;
};

constexpr auto kCommand = ErrorItem::Command;
constexpr auto kEntry = ErrorItem::Entry;
constexpr auto kValue = ErrorItem::EntryValue;

TEST(Validate, MakesEveryErrorInItsOrderWithItsItem) {
  const Text sub_missing = u"Option '--sub' is required.";
  const Text key_missing = u"Option '--key' is required.";
  const Text combined = u"--version option cannot be combined with other arguments.";
  const auto bad_number = [](const Text& value) {
    return u"Cannot parse argument '" + value +
           u"' for option '--expiry' as expected type 'std::int32_t'.";
  };
  // The options that have a default; '--sub' and '--key' have none, which is why they can be
  // reported as missing.
  const std::vector<OptionEntry> defaults = {Defaulted(kExpiry, u"--expiry", u"5"),
                                             Defaulted(kAud, u"--aud", u"Kelvane"),
                                             Defaulted(kAlg, u"--alg", u"HS512")};
  // Appends the defaults behind the given entries, so the indices of the given ones stay as
  // written in the case. With '--expiry' given at index 2, only '--aud' and '--alg' are added, at
  // 3 and 4.
  const auto with_defaults = [&](std::vector<OptionEntry> entries) {
    for (const auto& d : defaults) {
      bool given = false;
      // Compares the option alone: an entry without values still keeps its default out.
      for (const auto& e : entries) given = given || e.option == d.option;
      if (!given) entries.push_back(d);
    }
    return entries;
  };

  // The expected order throughout is missing required options, then errors of entries in entry
  // order, then unmatched arguments. The error for a combined '--version' carries the index of the
  // version entry, not that of the option beside it.
  const Case cases[] = {
      {"nothing given",
       with_defaults({}),
       {},
       false,
       {{sub_missing, kCommand, 0}, {key_missing, kCommand, 0}}},
      {"sound",
       with_defaults({Given(kSub, u"-s", {u"a"}), Given(kKey, u"--key", {u"b"})}),
       {},
       false,
       {}},
      {"option without a value is not missing",
       with_defaults({Given(kKey, u"-k", {u"b"}), Given(kSub, u"--sub")}),
       {},
       false,
       {{u"Required argument missing for option: '--sub'.", kEntry, 1}}},
      {"several values, first spelling and count",
       with_defaults({Given(kSub, u"-s", {u"a", u"b", u"c"}), Given(kKey, u"-k", {u"k"})}),
       {},
       false,
       {{u"Option '-s' expects a single argument but 3 were provided.", kEntry, 0}}},
      {"entries in order of first appearance, one error each",
       with_defaults({Given(kExpiry, u"--expiry", {u"1.5"}), Given(kAud, u"--aud"),
                      Given(kSub, u"--sub", {u"a", u"b"}), Given(kKey, u"-k", {u"k"})}),
       {u"zz"},
       false,
       {{bad_number(u"1.5"), kValue, 0},
        {u"Required argument missing for option: '--aud'.", kEntry, 1},
        {u"Option '--sub' expects a single argument but 2 were provided.", kEntry, 2},
        {u"Unrecognized command or argument 'zz'.", kCommand, 0}}},
      {"a missing value comes before conversion",
       with_defaults(
           {Given(kSub, u"-s", {u"a"}), Given(kKey, u"-k", {u"b"}), Given(kExpiry, u"--expiry")}),
       {},
       false,
       {{u"Required argument missing for option: '--expiry'.", kEntry, 2}}},
      {"several numbers are counted, not converted",
       with_defaults({Given(kSub, u"-s", {u"a"}), Given(kKey, u"-k", {u"b"}),
                      Given(kExpiry, u"--expiry", {u"x", u"y"})}),
       {},
       false,
       {{u"Option '--expiry' expects a single argument but 2 were provided.", kEntry, 2}}},
      {"empty number is refused",
       with_defaults({Given(kSub, u"-s", {u"a"}), Given(kKey, u"-k", {u"b"}),
                      Given(kExpiry, u"--expiry", {u""})}),
       {},
       false,
       {{bad_number(u""), kValue, 2}}},
      {"version alone: defaults and unmatched arguments do not count",
       with_defaults({Given(kVersion, u"--version")}),
       {u"zz"},
       false,
       {{sub_missing, kCommand, 0},
        {key_missing, kCommand, 0},
        {u"Unrecognized command or argument 'zz'.", kCommand, 0}}},
      {"version with a given option",
       with_defaults({Given(kSub, u"--sub", {u"a"}), Given(kVersion, u"--version")}),
       {},
       false,
       {{key_missing, kCommand, 0}, {combined, kEntry, 1}}},
      {"version with the default value typed",
       with_defaults({Given(kVersion, u"--version"), Given(kExpiry, u"--expiry", {u"5"})}),
       {},
       false,
       {{sub_missing, kCommand, 0}, {key_missing, kCommand, 0}, {combined, kEntry, 0}}},
      {"help read: only unmatched arguments",
       {Given(kHelp, u"-h"), Given(kExpiry, u"--expiry", {u"x"}), Given(kSub, u"-s", {u"a", u"b"})},
       {u"zz", u""},
       true,
       {{u"Unrecognized command or argument 'zz'.", kCommand, 0},
        {u"Unrecognized command or argument ''.", kCommand, 0}}},
  };
  const Command command = jwtmint::testing::TokenCommand();
  for (const auto& c : cases) {
    ParsedCommandLine parsed;
    parsed.command_text = u"jwtmint";
    parsed.entries = c.entries;
    parsed.unmatched = c.unmatched;
    parsed.help_read = c.help_read;
    parsed.version_read = false;
    // Derived from the entries, so a case cannot list '--version' and forget the flag.
    for (const auto& e : c.entries) parsed.version_read |= e.option == kVersion;
    Validate(command, parsed);
    EXPECT_EQ(Show(parsed.errors), Show(c.expected)) << c.name;
  }
}

TEST(Validate, ShowsASecretValueOrArgumentAsStars) {
  const Command command = jwtmint::testing::TokenCommand();
  ParsedCommandLine parsed;
  parsed.entries = {Given(kSub, u"-s", {u"a"}), Given(kKey, u"-k", {u"b"}),
                    Given(kExpiry, u"--expiry", {u"-kSECRET"})};
  parsed.entries[2].secret_values = {true};
  parsed.unmatched = {u"x", u"SECRET", u"y"};
  Mark(parsed.secret_unmatched, 1);
  Validate(command, parsed);
  EXPECT_EQ(Show(parsed.errors),
            Show({{u"Cannot parse argument '***' for option '--expiry' as expected type "
                   u"'std::int32_t'.",
                   kValue, 2},
                  {u"Unrecognized command or argument 'x'.", kCommand, 0},
                  {u"Unrecognized command or argument '***'.", kCommand, 0},
                  {u"Unrecognized command or argument 'y'.", kCommand, 0}}));
}

// An error present before validation must stay in front and must not stop the later checks,
// whether or not help was read.
TEST(Validate, KeepsTheErrorsAlreadyReadFirst) {
  const Command command = jwtmint::testing::TokenCommand();
  for (const bool help : {false, true}) {
    ParsedCommandLine parsed;
    parsed.errors.push_back({u"Response file not found 'x'.", ErrorItem::Nothing, 0});
    parsed.unmatched = {u"zz"};
    parsed.help_read = help;
    if (help) parsed.entries.push_back(Given(kHelp, u"--help"));
    Validate(command, parsed);
    std::vector<ParseError> expected = {{u"Response file not found 'x'.", ErrorItem::Nothing, 0}};
    // Reading help drops the complaints about required options, while the unmatched argument below
    // is reported either way.
    if (!help) {
      expected.push_back({u"Option '--sub' is required.", kCommand, 0});
      expected.push_back({u"Option '--key' is required.", kCommand, 0});
    }
    expected.push_back({u"Unrecognized command or argument 'zz'.", kCommand, 0});
    EXPECT_EQ(Show(parsed.errors), Show(expected)) << "help read: " << help;
  }
}

}  // namespace
}  // namespace jwtmint::cli
