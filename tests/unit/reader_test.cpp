#include "cli/reader.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/command_definition.hpp"
#include "cli/response_file.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"
#include "token_command.hpp"

namespace jwtmint::cli {
namespace {

// Table rows are written in UTF-8, while the reader takes UTF-16 text.
std::vector<Text> Args(const std::vector<std::string>& args) {
  std::vector<Text> out;
  for (const auto& a : args) out.push_back(FromUtf8(a));
  return out;
}

// Builds the command afresh on each call. Entries refer to options by index, so the printing
// helpers can look the names up in a command of their own, as long as it is built the same way.
ParsedCommandLine Read(const std::vector<std::string>& args, const ReadSettings& settings = {}) {
  return ReadArguments(jwtmint::testing::TokenCommand(), Args(args), settings);
}

// Given entries as "name:spelling<value>...", e.g. "sub:-s<x> key:--key".
std::string GivenEntries(const ParsedCommandLine& parsed) {
  const Command command = jwtmint::testing::TokenCommand();
  std::string out;
  for (const auto& entry : parsed.entries) {
    // Defaults are left out here and compared on their own, which keeps the expected string to
    // what the arguments said.
    if (entry.defaulted) continue;
    if (!out.empty()) out += ' ';
    out += ToUtf8(command.Options()[entry.option].Name()) + ":" + ToUtf8(entry.spelling);
    for (const auto& value : entry.values) out += "<" + ToUtf8(value) + ">";
  }
  return out;
}

// Defaulted entries as "name<value>", in order.
std::string DefaultedEntries(const ParsedCommandLine& parsed) {
  const Command command = jwtmint::testing::TokenCommand();
  std::string out;
  for (const auto& entry : parsed.entries) {
    if (!entry.defaulted) continue;
    if (!out.empty()) out += ' ';
    out += ToUtf8(command.Options()[entry.option].Name());
    for (const auto& value : entry.values) out += "<" + ToUtf8(value) + ">";
  }
  return out;
}

// Tokens as "O0:--sub V0:x U:y D:--" (kind, entry index, text).
std::string Tokens(const ParsedCommandLine& parsed) {
  std::string out;
  for (const auto& token : parsed.tokens) {
    if (!out.empty()) out += ' ';
    switch (token.kind) {
      case TokenKind::Option:
        out += "O" + std::to_string(token.entry);
        break;
      case TokenKind::OptionValue:
        out += "V" + std::to_string(token.entry);
        break;
      case TokenKind::Unmatched:
        out += "U";
        break;
      case TokenKind::DoubleDash:
        out += "D";
        break;
    }
    out += ":" + ToUtf8(parsed.TextOf(token));
  }
  return out;
}

// Tokens as Tokens() shows them, with a secret text in braces and "^" before
// an unmatched argument read right after another one: "O0:--sub V0:{x} U:^y".
std::string MarkedTokens(const ParsedCommandLine& parsed) {
  std::string out;
  for (const auto& token : parsed.tokens) {
    if (!out.empty()) out += ' ';
    std::string text = ToUtf8(parsed.TextOf(token));
    bool secret = false;
    switch (token.kind) {
      case TokenKind::OptionValue:
        out += "V" + std::to_string(token.entry) + ":";
        secret = parsed.entries[token.entry].IsSecretValue(token.value);
        break;
      case TokenKind::Unmatched:
        out += IsMarked(parsed.after_unmatched, token.value) ? "U:^" : "U:";
        secret = parsed.IsSecretUnmatched(token.value);
        break;
      case TokenKind::Option:
        out += "O" + std::to_string(token.entry) + ":";
        break;
      default:
        out += "D:";
        break;
    }
    out += secret ? "{" + text + "}" : text;
  }
  return out;
}

std::vector<std::string> Utf8(const std::vector<Text>& texts) {
  std::vector<std::string> out;
  for (const auto& t : texts) out.push_back(ToUtf8(t));
  return out;
}

std::vector<std::string> ErrorMessages(const ParsedCommandLine& parsed) {
  std::vector<std::string> out;
  for (const auto& error : parsed.errors) out.push_back(ToUtf8(error.message));
  return out;
}

// The brackets make empty arguments and inner spaces visible in a failure report.
std::string Show(const std::vector<std::string>& args) {
  std::string out;
  for (const auto& a : args) out += "[" + a + "] ";
  return out;
}

// Arguments as the process gets them on POSIX: shown texts, and path texts
// that keep bytes that are not UTF-8.
ParsedCommandLine ReadBytes(const std::vector<std::string>& args) {
  std::vector<Text> paths;
  for (const auto& a : args) paths.push_back(FromUtf8Escaping(a));
  ReadSettings settings;
  settings.argument_paths = paths;
  return Read(args, settings);
}

// What a row expects when it gives none of these three options and does not ask for help. A row
// that gives --expiry or reads help has to override it, as help leaves no defaults at all.
constexpr const char* kAllDefaults = "expiry<5> aud<Kelvane> alg<HS512>";

TEST(Reader, ReadsNamesValuesJoinedValuesAndBundles) {
  struct Case {
    std::vector<std::string> args;
    std::string entries;
    std::vector<std::string> unmatched = {};
    std::string defaulted = kAllDefaults;
    bool help = false;
    bool version = false;
  };
  // An option takes one value from the words after it, and the next word is unmatched. After
  // --sub= it is still waiting and takes x from the next argument, while -hk= in a bundle gives -k
  // an empty value at once. Letters go on as a bundle only while they take no value: -hk K is -h,
  // then -k with K, but -sk is -s with the value k.
  const Case cases[] = {
      {.args = {"--sub", "x", "--key", "k"}, .entries = "sub:--sub<x> key:--key<k>"},
      {.args = {"-s", "VALUE", "-k", "KEY"}, .entries = "sub:-s<VALUE> key:-k<KEY>"},
      {.args = {"-sVALUE", "-kKEY"}, .entries = "sub:-s<VALUE> key:-k<KEY>"},
      {.args = {"-sk"}, .entries = "sub:-s<k>"},
      {.args = {"-s=x", "-k:y"}, .entries = "sub:-s<x> key:-k<y>"},
      {.args = {"--sub=x"}, .entries = "sub:--sub<x>"},
      {.args = {"--sub:x"}, .entries = "sub:--sub<x>"},
      {.args = {"--sub=a:b", "--iss:c=d"}, .entries = "sub:--sub<a:b> iss:--iss<c=d>"},
      {.args = {"--sub=", "x"}, .entries = "sub:--sub<x>"},
      {.args = {"--sub="}, .entries = "sub:--sub"},
      {.args = {"--sub=@x", "-k@y"}, .entries = "sub:--sub<@x> key:-k<@y>"},
      {.args = {"--sub", ""}, .entries = "sub:--sub<>"},
      // A known name right after a value-taking option is its value.
      {.args = {"--key", "--sub"}, .entries = "key:--key<--sub>"},
      {.args = {"--sub", "--help"}, .entries = "sub:--sub<--help>"},
      {.args = {"--sub", "jwtmint"}, .entries = "sub:--sub<jwtmint>"},
      // A joined name and value does not look back: --key keeps no value.
      {.args = {"--key", "--sub=x"}, .entries = "key:--key sub:--sub<x>"},
      // Not a bundle right after a value-taking option.
      {.args = {"--expiry", "-10"},
       .entries = "expiry:--expiry<-10>",
       .defaulted = "aud<Kelvane> alg<HS512>"},
      {.args = {"--key", "-hX"}, .entries = "key:--key<-hX>"},
      {.args = {"-10"}, .entries = "", .unmatched = {"-10"}},
      {.args = {"--sub", "x", "y", "7"}, .entries = "sub:--sub<x>", .unmatched = {"y", "7"}},
      {.args = {"--sub", "x", "--sub"}, .entries = "sub:--sub<x>"},
      {.args = {"--sub", "a", "-s", "b", "--sub=c"}, .entries = "sub:--sub<a><b><c>"},
      {.args = {"--SUB", "x"}, .entries = "", .unmatched = {"--SUB", "x"}},
      {.args = {"--foo=x", "-"}, .entries = "", .unmatched = {"--foo=x", "-"}},
      {.args = {"--sub", "x", "jwtmint"}, .entries = "sub:--sub<x>", .unmatched = {"jwtmint"}},
      {.args = {"@"}, .entries = "", .unmatched = {"@"}},
      // "--" ends option reading and leaves a waiting option without value.
      {.args = {"--sub", "--", "x"}, .entries = "sub:--sub", .unmatched = {"x"}},
      {.args = {"--", "--sub", "x", "--", "@f", "[parse]"},
       .entries = "",
       .unmatched = {"--sub", "x", "--", "@f", "[parse]"}},
      // Bundles.
      {.args = {"-hk", "K"}, .entries = "h:-h key:-k<K>", .defaulted = "", .help = true},
      {.args = {"-hs=x"}, .entries = "h:-h sub:-s<x>", .defaulted = "", .help = true},
      {.args = {"-h?x"}, .entries = "h:-h", .unmatched = {"x"}, .defaulted = "", .help = true},
      {.args = {"-hh=x"}, .entries = "h:-h", .unmatched = {"x"}, .defaulted = "", .help = true},
      {.args = {"-hk="}, .entries = "h:-h key:-k<>", .defaulted = "", .help = true},
      {.args = {"-xyz"}, .entries = "", .unmatched = {"-xyz"}},
      {.args = {"-:x"}, .entries = "", .unmatched = {"x"}},
      {.args = {"-kh"}, .entries = "key:-k<h>"},
      // Help and version take no value.
      {.args = {"--help", "x"},
       .entries = "h:--help",
       .unmatched = {"x"},
       .defaulted = "",
       .help = true},
      {.args = {"/h"}, .entries = "h:/h", .defaulted = "", .help = true},
      {.args = {"/?", "-?"}, .entries = "h:/?", .defaulted = "", .help = true},
      {.args = {"--help=x"},
       .entries = "h:--help",
       .unmatched = {"x"},
       .defaulted = "",
       .help = true},
      {.args = {"--version"}, .entries = "version:--version", .version = true},
      {.args = {"--version:1"},
       .entries = "version:--version",
       .unmatched = {"1"},
       .version = true},
      {.args = {"--sub", "--version"}, .entries = "sub:--sub<--version>"},
      {.args = {"--version", "-h"},
       .entries = "version:--version h:-h",
       .defaulted = "",
       .help = true,
       .version = true},
  };
  for (const auto& c : cases) {
    const ParsedCommandLine parsed = Read(c.args);
    // Repeats gather in one entry under the first spelling: --sub a -s b --sub=c gives
    // sub:--sub<a><b><c>.
    EXPECT_EQ(GivenEntries(parsed), c.entries) << Show(c.args);
    EXPECT_EQ(Utf8(parsed.unmatched), c.unmatched) << Show(c.args);
    EXPECT_EQ(DefaultedEntries(parsed), c.defaulted) << Show(c.args);
    // Set only when the word was read as an option: in --sub --help it is the value of --sub, and
    // the flag stays false.
    EXPECT_EQ(parsed.help_read, c.help) << Show(c.args);
    EXPECT_EQ(parsed.version_read, c.version) << Show(c.args);
    EXPECT_TRUE(parsed.errors.empty()) << Show(c.args);
    EXPECT_TRUE(parsed.directives.empty()) << Show(c.args);
  }
}

TEST(Reader, TokensTellWhatEachItemBecame) {
  struct Case {
    std::vector<std::string> args;
    std::string tokens;
  };
  // Repeated options point back to their first entry: in -h?x -? all three help tokens carry entry
  // 0. The first -- is a DoubleDash token, while a second one is an ordinary unmatched word. In
  // the row with --sub= the waiting option takes v as V1, which leaves w unmatched.
  const Case cases[] = {
      {{"--sub=x", "-hkK", "--", "y"}, "O0:--sub V0:x O1:-h O2:-k V2:K D:-- U:y"},
      {{"--sub", "--", "--"}, "O0:--sub D:-- U:--"},
      {{"-h?x", "-?"}, "O0:-h O0:-? U:x O0:-?"},
      {{"--key", "--sub=", "v", "w"}, "O0:--key O1:--sub V1:v U:w"},
      {{"--version=1"}, "O0:--version U:1"},
      // The head and the directives are not items.
      {{"jwtmint", "[parse]", "-s", "x"}, "O0:-s V0:x"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(Read(c.args)), c.tokens) << Show(c.args);
}

TEST(Reader, MarksWhatWasMeantForTheKey) {
  struct Case {
    std::vector<std::string> args;
    std::string tokens;
  };
  const Case cases[] = {
      // The word after a spelling of the key, wherever that spelling went.
      {{"--key", "K", "x"}, "O0:--key V0:{K} U:x"},
      {{"-kK", "x"}, "O0:-k V0:{K} U:x"},
      {{"--sub", "--key", "K"}, "O0:--sub V0:--key U:{K}"},
      {{"--expiry", "--key", "K", "--sub", "a"}, "O0:--expiry V0:--key U:{K} O1:--sub V1:a"},
      {{"-s", "-k", "K"}, "O0:-s V0:-k U:{K}"},
      {{"--key", "--key", "K"}, "O0:--key V0:{--key} U:{K}"},
      {{"-sk", "K"}, "O0:-s V0:k U:{K}"},
      {{"-ssk", "K"}, "O0:-s V0:sk U:{K}"},
      {{"-hk", "K"}, "O0:-h O1:-k V1:{K}"},
      {{"--key=", "K"}, "O0:--key V0:{K}"},
      {{"-hk=", "K"}, "O0:-h O1:-k V1: U:{K}"},
      {{"--sub=--key", "K"}, "O0:--sub V0:--key U:{K}"},
      // Across "--"; the words after the secret one are not secret.
      {{"--key", "--", "K", "-s", "a"}, "O0:--key D:-- U:{K} U:^-s U:^a"},
      {{"-k", "--", "K"}, "O0:-k D:-- U:{K}"},
      {{"--sub", "-k", "--", "K"}, "O0:--sub V0:-k D:-- U:{K}"},
      {{"--", "-k", "K"}, "D:-- U:-k U:^{K}"},
      // A value joined to a spelling of the key.
      {{"-skK"}, "O0:-s V0:{kK}"},
      {{"-sk=K"}, "O0:-s V0:{k=K}"},
      {{"-sk:K", "x"}, "O0:-s V0:{k:K} U:x"},
      {{"-s", "-kK"}, "O0:-s V0:{-kK}"},
      {{"-s-kK"}, "O0:-s V0:{-kK}"},
      {{"--sub=-kK"}, "O0:--sub V0:{-kK}"},
      {{"--expiry", "-skK"}, "O0:--expiry V0:{-skK}"},
      {{"--key=K"}, "O0:--key V0:{K}"},
      {{"-hkK"}, "O0:-h O1:-k V1:{K}"},
      // A word that reads as a name, or as a name joined to a value, is not
      // secret; neither is a word that only looks like a key spelling.
      {{"--sub", "--key", "--iss", "I"}, "O0:--sub V0:--key O1:--iss V1:I"},
      {{"--sub", "--key", "--iss=I"}, "O0:--sub V0:--key O1:--iss V1:I"},
      {{"--sub", "--key", "-sX"}, "O0:--sub V0:--key O0:-s V0:X"},
      {{"-s=k", "x"}, "O0:-s V0:k U:x"},
      {{"-hxk", "y"}, "O0:-h U:xk U:^y"},
      {{"--KEY", "x"}, "U:--KEY U:^x"},
      {{"-s", "a", "x", "y"}, "O0:-s V0:a U:x U:^y"},
      // Only the next word read counts.
      {{"--sub", "--key", "-s", "K"}, "O0:--sub V0:--key O0:-s V0:K"},
      {{"-sk", "x", "K"}, "O0:-s V0:k U:{x} U:^K"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MarkedTokens(Read(c.args)), c.tokens) << Show(c.args);
  }
}

TEST(Reader, HeadAndDirectives) {
  struct Case {
    std::vector<std::string> args;
    std::string command_text;
    std::string directives;  // "name" or "name=value", space-separated
    std::vector<std::string> unmatched = {};
  };
  // The command's name counts as the head only as the first argument, in exact case, and either
  // bare or at the end of a path, so jwtmint.exe and JWTMINT are unmatched. A directive splits at
  // its first colon: [env:A=B:C] has the name env and the value A=B:C. Directives end at the first
  // argument that is not one, so after y, [suggest] is a plain word.
  const Case cases[] = {
      {{}, "jwtmint", ""},
      {{"jwtmint"}, "jwtmint", ""},
      {{"C:\\tools\\jwtmint"}, "C:\\tools\\jwtmint", ""},
      {{"/usr/bin/jwtmint", "-s", "x"}, "/usr/bin/jwtmint", ""},
      {{"C:jwtmint"}, "C:jwtmint", ""},
      {{"jwtmint.exe"}, "jwtmint", "", {"jwtmint.exe"}},
      {{"JWTMINT"}, "jwtmint", "", {"JWTMINT"}},
      {{"x", "jwtmint"}, "jwtmint", "", {"x", "jwtmint"}},
      {{"jwtmint", "jwtmint"}, "jwtmint", "", {"jwtmint"}},
      {{"[parse]", "-s", "x"}, "jwtmint", "parse"},
      {{"jwtmint", "[parse]", "[env:A=B:C]", "[suggest:]", "[PARSE]", "x"},
       "jwtmint",
       "parse env=A=B:C suggest= PARSE",
       {"x"}},
      // After a head given as a path, no argument is a directive.
      {{"./jwtmint", "[parse]"}, "./jwtmint", "", {"[parse]"}},
      {{"-s", "x", "[parse]"}, "jwtmint", "", {"[parse]"}},
      {{"[parse]", "y", "[suggest]"}, "jwtmint", "parse", {"y", "[suggest]"}},
      {{"[]", "[:x]", "[]]", "[a", "a]"}, "jwtmint", "", {"[]", "[:x]", "[]]", "[a", "a]"}},
      {{"[a]]", "[[b]"}, "jwtmint", "a] [b"},
  };
  for (const auto& c : cases) {
    const ParsedCommandLine parsed = Read(c.args);
    // With no head among the arguments, the text falls back to the command's own name.
    EXPECT_EQ(ToUtf8(parsed.command_text), c.command_text) << Show(c.args);
    std::string directives;
    for (const auto& d : parsed.directives) {
      if (!directives.empty()) directives += ' ';
      directives += ToUtf8(d.name);
      // A value can be present and empty: [suggest:] prints as suggest=, while [parse] has no
      // value and prints as parse.
      if (d.value) directives += "=" + ToUtf8(*d.value);
    }
    EXPECT_EQ(directives, c.directives) << Show(c.args);
    EXPECT_EQ(Utf8(parsed.unmatched), c.unmatched) << Show(c.args);
  }
}

TEST(Reader, HeadIsDroppedByItsFileNamePartAlone) {
  // A name with a colon: the head rule takes "x:y" for a drive and "y".
  Command command(u"x:y", u"A tool.");
  AddDefaultOptions(command);
  struct Case {
    std::vector<std::string> args;
    std::string command_text;
    std::string directives;
    std::vector<std::string> unmatched;
  };
  const Case cases[] = {
      {{"x:y"}, "x:y", "", {"x:y"}},
      {{"x:y", "[parse]"}, "x:y", "", {"x:y", "[parse]"}},
      {{"./x:y", "z"}, "./x:y", "", {"z"}},
      {{"/opt/x:y", "[parse]"}, "/opt/x:y", "", {"[parse]"}},
      {{"[parse]", "x:y"}, "x:y", "parse", {"x:y"}},
  };
  for (const auto& c : cases) {
    const ParsedCommandLine parsed = ReadArguments(command, Args(c.args));
    EXPECT_EQ(ToUtf8(parsed.command_text), c.command_text) << Show(c.args);
    std::string directives;
    for (const auto& d : parsed.directives) directives += ToUtf8(d.name);
    EXPECT_EQ(directives, c.directives) << Show(c.args);
    EXPECT_EQ(Utf8(parsed.unmatched), c.unmatched) << Show(c.args);
  }
}

TEST(Reader, ExtraHeadStandsForTheCommandWhenEqual) {
  // The configured head is compared whole: ./jwt-mint matches itself, a setting of ./jwt does not
  // match it, and with no setting the same argument is unmatched.
  const ReadSettings settings{u"./jwt-mint"};
  const ParsedCommandLine parsed = Read({"./jwt-mint", "-s", "x"}, settings);
  EXPECT_EQ(parsed.command_text, u"./jwt-mint");
  EXPECT_TRUE(parsed.unmatched.empty());
  EXPECT_EQ(GivenEntries(parsed), "sub:-s<x>");

  EXPECT_EQ(Utf8(Read({"./jwt-mint"}, ReadSettings{u"./jwt"}).unmatched),
            std::vector<std::string>{"./jwt-mint"});
  EXPECT_EQ(Utf8(Read({"./jwt-mint"}).unmatched), std::vector<std::string>{"./jwt-mint"});
  // Only the first argument can be the head.
  EXPECT_EQ(Utf8(Read({"-s", "x", "./jwt-mint"}, settings).unmatched),
            std::vector<std::string>{"./jwt-mint"});
}

TEST(Reader, DirectivesKeepTheBytesOfTheirValues) {
  const ParsedCommandLine parsed =
      ReadBytes({"[env:TMPDIR=/tmp/a\xff]", "[env:X=plain]", "[parse]", "-s", "\xff"});
  ASSERT_EQ(parsed.directives.size(), 3u);
  EXPECT_EQ(parsed.directives[0].value, std::optional<Text>(u"TMPDIR=/tmp/a\uFFFD"));
  EXPECT_EQ(parsed.directives[0].path_value,
            std::optional<Text>(FromUtf8Escaping("TMPDIR=/tmp/a\xff")));
  EXPECT_EQ(parsed.directives[1].path_value, std::nullopt);
  EXPECT_EQ(parsed.directives[2].path_value, std::nullopt);
  // Values are the shown texts.
  EXPECT_EQ(GivenEntries(parsed), "sub:-s<\xef\xbf\xbd>");
}

TEST(Reader, DefaultedEntriesFollowTheGivenOnes) {
  const ParsedCommandLine parsed = Read({"--aud", "A", "--sub", "x"});
  // The order is aud, sub, expiry, alg: the two given ones, then the defaults of the options that
  // were not given. The given --aud A suppresses its own default, which is why there are four
  // entries and not five.
  ASSERT_EQ(parsed.entries.size(), 4u);
  const OptionEntry& expiry = parsed.entries[2];
  EXPECT_EQ(expiry.option, 2u);
  // No argument spelled this entry, so it carries the option's name instead.
  EXPECT_EQ(expiry.spelling, u"--expiry");
  EXPECT_EQ(expiry.values, std::vector<Text>{u"5"});
  EXPECT_TRUE(expiry.defaulted);
  EXPECT_EQ(parsed.entries[3].spelling, u"--alg");
  EXPECT_TRUE(parsed.entries[3].defaulted);
  EXPECT_FALSE(parsed.entries[0].defaulted);
  EXPECT_EQ(parsed.entries[0].values, std::vector<Text>{u"A"});

  Command command(u"tool", u"A tool.");
  Option count(u"--count", u"How many.", ValueKind::Int32);
  // A typed default is turned into text for the entry. The lowest 32-bit value is the hard case,
  // as its positive counterpart does not fit in the same type.
  count.SetDefault(std::int32_t{-2147483647 - 1});
  command.Add(count);
  const ParsedCommandLine negative = ReadArguments(command, {});
  ASSERT_EQ(negative.entries.size(), 1u);
  EXPECT_EQ(negative.entries[0].values, std::vector<Text>{u"-2147483648"});
}

TEST(SplitWords, SplitsAtWhiteSpaceWithQuotes) {
  struct Case {
    Text line;
    std::vector<Text> words;
  };
  // A quote at the start of a word ends the word when it closes, so "ab"cd gives ab and cd; one
  // inside a word only protects white space, so x"y z"w gives xy zw. An unclosed quote drops the
  // word it opened, but a word already begun keeps its text: b"open c becomes bopen c. A backslash
  // is an ordinary character and does not escape a quote.
  const Case cases[] = {
      {u"", {}},
      {u" \t ", {}},
      {u"a  b\tc", {u"a", u"b", u"c"}},
      {u"a\u00A0b\u3000c\u2028d", {u"a", u"b", u"c", u"d"}},
      {u"\"a b\" c", {u"a b", u"c"}},
      {u"x\"y z\"w", {u"xy zw"}},
      {u"\"ab\"cd", {u"ab", u"cd"}},
      {u"\"a\"\"b\"", {u"a", u"b"}},
      {u"\"\" x \"\"", {u"", u"x", u""}},
      {u"a\"\"b", {u"ab"}},
      {u"a \"open", {u"a"}},
      {u"a \"open end", {u"a"}},
      {u"a b\"open c", {u"a", u"bopen c"}},
      {u"\"\\\" x", {u"\\", u"x"}},
      {u"back\\slash \\\"x y\"", {u"back\\slash", u"\\x y"}},
      {u"@file --sub=\"a b\"", {u"@file", u"--sub=a b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitWords(c.line), c.words) << ToUtf8(c.line);
}

// The words are written over the text they come from; the longest one then
// takes over the text's storage.
TEST(ResponseWords, EveryWordComesOutWhole) {
  // More units than a string object holds within itself, so a word of this length needs storage on
  // the heap.
  const Text big(5000, u'x');
  struct Case {
    Text text;
    std::vector<Text> words;
  };
  const Case cases[] = {
      {u"--sub " + big + u"\n", {u"--sub", big}},
      {big + u" tail", {big, u"tail"}},
      {u"a \"b c\" " + big + u"\r\n\"\" d\"e f\"g", {u"a", u"b c", big, u"", u"de fg"}},
      {u"  \"q" + big + u"\"  \r  last", {u"q" + big, u"last"}},
      {u"@" + big + u" x\"" + big + u"\"", {u"@" + big, u"x" + big}},
      {u"# " + big + u"\nx y", {u"x", u"y"}},
      {u"one \"\" two", {u"one", u"", u"two"}},
      {u"\"open " + big, {}},
      {u"", {}},
  };
  for (const auto& c : cases) {
    // Only the first 20 units are shown, as some rows run to thousands.
    EXPECT_EQ(ResponseWords(c.text), c.words) << ToUtf8(c.text.substr(0, 20));
  }
}

TEST(ResponseText, DecodesByByteOrderMark) {
  struct Case {
    std::string bytes;
    Text text;
  };
  using namespace std::string_literals;
  const Case cases[] = {
      {"a\xc3\xa9", u"a\u00E9"},
      {"\xef\xbb\xbf"
       "a",
       u"a"},
      {"\xef\xbb\xbf\xef\xbb\xbf"
       "a",
       u"\uFEFFa"},
      {"a\xff", u"a\uFFFD"},
      {"\xff\xfe"
       "a\0"s,
       u"a"},
      {"\xfe\xff\0a"s, u"a"},
      {"\xff\xfe\0\0a\0\0\0"s, u"a"},
      {"\0\0\xfe\xff\0\0\0a"s, u"a"},
      {"\xff\xfe"s, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeResponseText(c.bytes), c.text) << c.bytes;
}

// One rule for the three encodings: whatever is invalid gives U+FFFD, valid
// pairs are joined, and no lone surrogate comes out.
TEST(ResponseText, InvalidBytesAndUnitsBecomeReplacement) {
  struct Case {
    const char* name;
    std::string bytes;
    Text text;
  };
  using namespace std::string_literals;
  constexpr char16_t R = 0xFFFD;
  const Case cases[] = {
      // UTF-8: one U+FFFD per maximal invalid subpart; after ED the next
      // byte must be 80..9F, so an encoded surrogate gives three.
      {"encoded pair",
       "a\xed\xa0\xbd\xed\xb8\x80"
       "b",
       Text{u'a', R, R, R, R, R, R, u'b'}},
      {"encoded lone high", "\xed\xa0\x80", Text{R, R, R}},
      {"encoded lone low", "\xed\xbf\xbf", Text{R, R, R}},
      {"after a mark", "\xef\xbb\xbf\xed\xb2\x80", Text{R, R, R}},
      {"last before surrogates", "\xed\x9f\xbf", Text{0xD7FF}},
      {"overlong", "\xe0\x80\x80", Text{R, R, R}},
      {"truncated", "x\xe2\x82", Text{u'x', R}},
      {"ED cut short", "\xed\xa0", Text{R, R}},
      {"four bytes", "\xf0\x9f\x98\x80", Text{0xD83D, 0xDE00}},
      // UTF-16: a lone high or low unit, in either order, and half a unit.
      {"issue example", "\xff\xfe-\0s\0 \0=\xd8\"\0\"\0\0\xde"s,
       Text{u'-', u's', u' ', R, u'"', u'"', R}},
      {"pair LE", "\xff\xfe=\xd8\0\xde"s, Text{0xD83D, 0xDE00}},
      {"pair BE", "\xfe\xff\xd8=\xde\0"s, Text{0xD83D, 0xDE00}},
      {"high then letter",
       "\xff\xfe\0\xd8"
       "a\0"s,
       Text{R, u'a'}},
      {"low alone", "\xfe\xff\xdc\0\0a"s, Text{R, u'a'}},
      {"reversed pair", "\xff\xfe\0\xde=\xd8"s, Text{R, R}},
      {"two highs, one low", "\xff\xfe=\xd8=\xd8\0\xde"s, Text{R, 0xD83D, 0xDE00}},
      {"high at the end", "\xff\xfe=\xd8"s, Text{R}},
      {"high, then half a unit", "\xff\xfe=\xd8\x41"s, Text{R, R}},
      {"half a unit", "\xfe\xff\0a\0"s, Text{u'a', R}},
      // UTF-32: surrogates, values above U+10FFFF and part of a unit.
      {"UTF-32 pair", "\xff\xfe\0\0\0\xf6\x01\0"s, Text{0xD83D, 0xDE00}},
      {"UTF-32 invalid", "\0\0\xfe\xff\0\x11\0\0\0\0\xd8\0\0\0\0a\0\0"s, Text{R, R, u'a', R}},
      {"UTF-32 surrogate halves", "\xff\xfe\0\0=\xd8\0\0\0\xde\0\0"s, Text{R, R}},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeResponseText(c.bytes), c.text) << c.name;
}

// Response files in a fresh folder that is also the working directory.
class ResponseFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of the test's own: creating it fails when the name is taken.
    std::random_device random;
    // A false result means the folder already exists, and another number is drawn; other failures
    // throw and end the setup.
    do {
      dir_ = std::filesystem::temp_directory_path() / ("reader-" + std::to_string(random()));
    } while (!std::filesystem::create_directory(dir_));
    // Saved before the change below, so that TearDown can return to it.
    previous_ = std::filesystem::current_path();
    // The working directory belongs to the whole process, so these tests cannot run beside others
    // in threads of one process.
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // The folder has to be left before it is removed, since Windows refuses to delete a process's
    // working directory.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }
  void Write(const std::string& name, const std::string& bytes) {
    // Binary mode keeps line ends as written on Windows too. The stream closes on return, so the
    // content is complete before the reader opens the file.
    std::ofstream out(dir_ / name, std::ios::binary);
    out << bytes;
  }

  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

TEST_F(ResponseFiles, WordsAreReadInPlaceByTheSameRules) {
  Write("a.rsp", "--sub x\n--key");
  Write("v.rsp", "VALUE");
  Write("name.rsp", "--sub");
  Write("empty.rsp", "");
  struct Case {
    std::vector<std::string> args;
    std::string tokens;
  };
  // The words of a file stand where its argument stood, so an option left waiting at the end of
  // a.rsp takes K from the next argument. An empty file adds nothing, and --key goes on waiting
  // past it. An option name from a file is still a value right after --key, and past -- the @ has
  // no effect.
  const Case cases[] = {
      {{"@a.rsp", "K"}, "O0:--sub V0:x O1:--key V1:K"},
      {{"--iss", "@v.rsp"}, "O0:--iss V0:VALUE"},
      {{"--key", "@name.rsp"}, "O0:--key V0:--sub"},
      {{"--key", "@empty.rsp", "K"}, "O0:--key V0:K"},
      {{"@name.rsp", "--", "@v.rsp"}, "O0:--sub D:-- U:@v.rsp"},
      {{"[parse]", "@v.rsp"}, "U:VALUE"},
  };
  for (const auto& c : cases) {
    const ParsedCommandLine parsed = Read(c.args);
    EXPECT_EQ(Tokens(parsed), c.tokens) << Show(c.args);
    EXPECT_TRUE(parsed.errors.empty()) << Show(c.args);
  }
  // Response-file words are never directives.
  Write("d.rsp", "[parse]");
  const ParsedCommandLine parsed = Read({"@d.rsp"});
  EXPECT_TRUE(parsed.directives.empty());
  EXPECT_EQ(Utf8(parsed.unmatched), std::vector<std::string>{"[parse]"});
}

TEST_F(ResponseFiles, TheWordAfterAKeySpellingIsTheNextWordRead) {
  Write("key.rsp", "--key K");
  Write("k.rsp", "K");
  Write("empty.rsp", "");
  struct Case {
    std::vector<std::string> args;
    std::string tokens;
  };
  const Case cases[] = {
      {{"-s", "@key.rsp"}, "O0:-s V0:--key U:{K}"},
      {{"--sub", "--key", "@k.rsp"}, "O0:--sub V0:--key U:{K}"},
      {{"--sub", "--key", "@empty.rsp", "@nope.rsp", "K"}, "O0:--sub V0:--key U:{K}"},
      {{"--kye", "@k.rsp"}, "U:--kye U:^K"},
  };
  for (const auto& c : cases) EXPECT_EQ(MarkedTokens(Read(c.args)), c.tokens) << Show(c.args);
}

TEST_F(ResponseFiles, LinesCommentsAndQuotes) {
  struct Case {
    std::string content;
    std::vector<std::string> words;
  };
  // A # opens a comment only as the first thing on a line, with at most white space before it;
  // elsewhere it is a word or part of one, as in x#y. Quotes do not reach past their line: in the
  // row with a and b, the unclosed word a is dropped, and on the next line the quote opens inside
  // a word already begun, which leaves b. CR, LF and CR LF each end a line.
  const Case cases[] = {
      {"a\r\nb\rc\nd\r\n\r\ne", {"a", "b", "c", "d", "e"}},
      {"\n\r\n  \t\n\xc2\xa0x\xe3\x80\x80\n", {"x"}},
      {"# all of this\n  # and this\nx#y # z\n#", {"x#y", "#", "z"}},
      {"one \"two three\" four\n\"", {"one", "two three", "four"}},
      {"keep \"dropped at end\nnext\"line", {"keep", "nextline"}},
      {"\"a\nb\"", {"b"}},
      {"C:\\path\\file \"\"", {"C:\\path\\file", ""}},
      {"@", {"@"}},
  };
  for (const auto& c : cases) {
    Write("f.rsp", c.content);
    const ParsedCommandLine parsed = Read({"@f.rsp"});
    EXPECT_EQ(Utf8(parsed.unmatched), c.words) << c.content;
    EXPECT_TRUE(parsed.errors.empty()) << c.content;
  }
}

TEST_F(ResponseFiles, EncodingComesFromTheByteOrderMark) {
  using namespace std::string_literals;
  // "-s é😀" in each encoding, with a CR LF and "-k k" after it.
  const std::string cases[] = {
      "-s \xc3\xa9\xf0\x9f\x98\x80\r\n-k k",
      "\xef\xbb\xbf-s \xc3\xa9\xf0\x9f\x98\x80\r\n-k k",
      "\xff\xfe-\0s\0 \0\xe9\0=\xd8\0\xde\r\0\n\0-\0k\0 \0k\0"s,
      "\xfe\xff\0-\0s\0 \0\xe9\xd8=\xde\0\0\r\0\n\0-\0k\0 \0k"s,
      "\xff\xfe\0\0-\0\0\0s\0\0\0 \0\0\0\xe9\0\0\0\0\xf6\x01\0\r\0\0\0\n\0\0\0-\0\0\0k\0\0\0 \0\0\0k\0\0\0"s,
      "\0\0\xfe\xff\0\0\0-\0\0\0s\0\0\0 \0\0\0\xe9\0\x01\xf6\0\0\0\0\r\0\0\0\n\0\0\0-\0\0\0k\0\0\0 \0\0\0k"s,
  };
  for (const auto& bytes : cases) {
    Write("enc.rsp", bytes);
    const ParsedCommandLine parsed = Read({"@enc.rsp"});
    // The six byte strings differ only in encoding, so they must give the same entries. The first
    // has no mark; the others follow as UTF-8, then UTF-16 and UTF-32, each little-endian before
    // big-endian.
    EXPECT_EQ(GivenEntries(parsed), "sub:-s<\xc3\xa9\xf0\x9f\x98\x80> key:-k<k>") << bytes;
  }
}

TEST_F(ResponseFiles, NestedFilesAreRelativeToTheWorkingDirectory) {
  std::filesystem::create_directory(dir_ / "sub");
  Write("sub/outer.rsp", "--sub @sub/inner.rsp\n@key.rsp");
  Write("sub/inner.rsp", "x y");
  Write("key.rsp", "--key k");
  Write("twice.rsp", "@key.rsp\n@key.rsp");
  // Read relative to the outer file, the inner path would become sub/sub/inner.rsp and not be
  // found. From the working directory, --sub takes x, y is left over, and the outer file's second
  // line then brings --key k.
  const ParsedCommandLine parsed = Read({"@sub/outer.rsp"});
  EXPECT_EQ(Tokens(parsed), "O0:--sub V0:x U:y O1:--key V1:k");
  EXPECT_TRUE(parsed.errors.empty());

  // The same file twice in a row is no loop.
  const ParsedCommandLine twice = Read({"@twice.rsp"});
  // A file counts as a loop only while it is still being read. The first key.rsp is finished when
  // the second is reached, and both values gather in one entry.
  EXPECT_EQ(GivenEntries(twice), "key:--key<k><k>");
  EXPECT_TRUE(twice.errors.empty());
}

TEST_F(ResponseFiles, FailuresReportTheOuterPathAndDropItsWords) {
  std::filesystem::create_directory(dir_ / "folder");
  Write("missing-inside.rsp", "--sub x\n@nope.rsp");
  Write("folder-inside.rsp", "--sub x @folder");
  Write("self.rsp", "--sub x @self.rsp");
  Write("self-other-path.rsp", "@./self-other-path.rsp");
  Write("a.rsp", "--sub x @b.rsp");
  Write("b.rsp", "--key k @a.rsp");
  Write("c.rsp", "--sub x @d.rsp");
  Write("d.rsp", "@d.rsp");
#ifdef _WIN32
  // The system's own text for a folder opened as a file.
  const std::string folder = ToUtf8(platform::ReadWholeFile(u"folder").message);
#else
  // Taken from the C library and not written out, because the wording depends on the system.
  const std::string folder = std::strerror(EISDIR);
#endif
  struct Case {
    std::string argument;
    std::string error;
  };
  // The error starts with the path given as the argument, even when the trouble lies deeper:
  // missing-inside.rsp is reported although nope.rsp is the absent one. A loop also names the file
  // that came round again, so c.rsp, which reads the self-naming d.rsp, gives c.rsp first and
  // d.rsp second. The row with ./ shows that a loop is found by the file itself and not by the
  // spelling of its path.
  const Case cases[] = {
      {"@nope.rsp", "Response file not found 'nope.rsp'."},
      {"@missing/x.rsp", "Response file not found 'missing/x.rsp'."},
      {"@missing-inside.rsp", "Response file not found 'missing-inside.rsp'."},
      {"@folder", "Error reading response file 'folder': " + folder},
      {"@folder-inside.rsp", "Error reading response file 'folder-inside.rsp': " + folder},
      {"@self.rsp",
       "Error reading response file 'self.rsp': The response file 'self.rsp' refers to itself."},
      {"@self-other-path.rsp",
       "Error reading response file 'self-other-path.rsp': The response file "
       "'./self-other-path.rsp' refers to itself."},
      {"@a.rsp",
       "Error reading response file 'a.rsp': The response file 'a.rsp' refers to itself."},
      {"@c.rsp",
       "Error reading response file 'c.rsp': The response file 'd.rsp' refers to itself."},
  };
  for (const auto& c : cases) {
    // The failed argument produces nothing; reading goes on after it.
    const ParsedCommandLine parsed = Read({"--iss", c.argument, "I", "--alg", "A"});
    // An ASSERT, because errors[0] is read next and must exist.
    ASSERT_EQ(parsed.errors.size(), 1u) << c.argument;
    EXPECT_EQ(ToUtf8(parsed.errors[0].message), c.error);
    EXPECT_EQ(parsed.errors[0].item, ErrorItem::Nothing);
    // --iss is still waiting after the failed argument and takes I. Words read before the failure,
    // such as --sub x in self.rsp, leave no trace.
    EXPECT_EQ(GivenEntries(parsed), "iss:--iss<I> alg:--alg<A>") << c.argument;
    EXPECT_TRUE(parsed.unmatched.empty()) << c.argument;
  }

  const ParsedCommandLine two = Read({"@nope.rsp", "@self.rsp"});
  // Reading does not end at the first failure: both arguments add an error, in the order they were
  // given.
  EXPECT_EQ(ErrorMessages(two),
            (std::vector<std::string>{"Response file not found 'nope.rsp'.",
                                      "Error reading response file 'self.rsp': The response file "
                                      "'self.rsp' refers to itself."}));
}

TEST_F(ResponseFiles, NamesThatAreNotUtf8NameTheirOwnFiles) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows names files in UTF-16: there are no such names";
#endif
  // "\xef\xbf\xbd" is U+FFFD, as the other name is shown.
  Write("name\xff.rsp", "--sub right");
  Write("name\xef\xbf\xbd.rsp", "--sub wrong");
  Write("gone\xef\xbf\xbd.rsp", "--sub wrong");
  Write("outer.rsp", "--iss \xfe @name\xff.rsp");
  // Quotes joining what surrounds them never join invalid bytes into a
  // character: each is replaced where it stands in the file.
  Write("quotes.rsp", "--iss \xe2\"\x82\xac\" @name\xff.rsp\n--aud \xe2\"\x82\xac\"");
  Write("inner-gone.rsp", "--iss x\n@gone\xff.rsp");
  Write("self\xff.rsp", "--iss x @self\xff.rsp");
  const std::string R = "\xef\xbf\xbd";
  struct Case {
    std::vector<std::string> args;
    std::string entries;
    std::vector<std::string> errors;
  };
  const Case cases[] = {
      {{"@name\xff.rsp"}, "sub:--sub<right>", {}},
      {{"-k", "K", "@name\xff.rsp"}, "key:-k<K> sub:--sub<right>", {}},
      {{"@outer.rsp"}, "iss:--iss<" + R + "> sub:--sub<right>", {}},
      {{"@quotes.rsp"},
       "iss:--iss<" + R + R + R + "> sub:--sub<right> aud:--aud<" + R + R + R + ">",
       {}},
      {{"@gone\xff.rsp"}, "", {"Response file not found 'gone" + R + ".rsp'."}},
      {{"@inner-gone.rsp"}, "", {"Response file not found 'inner-gone.rsp'."}},
      {{"@self\xff.rsp"},
       "",
       {"Error reading response file 'self" + R + ".rsp': The response file 'self" + R +
        ".rsp' refers to itself."}},
  };
  for (const auto& c : cases) {
    const ParsedCommandLine parsed = ReadBytes(c.args);
    EXPECT_EQ(GivenEntries(parsed), c.entries) << Show(c.args);
    EXPECT_EQ(ErrorMessages(parsed), c.errors) << Show(c.args);
  }
  // Without path texts the shown texts serve as paths.
  EXPECT_EQ(GivenEntries(Read({"@name\xff.rsp"})), "sub:--sub<wrong>");
}

TEST_F(ResponseFiles, ManyWordsAndManyLinesAreAllRead) {
  std::string content;
  // A line break follows each index divisible by 3, so w0 stands alone and lines of three words
  // come after it, which mixes both separators.
  for (int i = 0; i < 100000; ++i) content += "w" + std::to_string(i) + (i % 3 ? " " : "\n");
  Write("many.rsp", content);
  const ParsedCommandLine parsed = Read({"@many.rsp"});
  ASSERT_EQ(parsed.unmatched.size(), 100000u);
  EXPECT_EQ(parsed.unmatched.front(), u"w0");
  // A word from the middle shows that order and count hold throughout, not just at the two ends.
  EXPECT_EQ(parsed.unmatched[54321], u"w54321");
  EXPECT_EQ(parsed.unmatched.back(), u"w99999");
}

}  // namespace
}  // namespace jwtmint::cli
