// The signing key never shows: not in the error report, the typo suggestions
// or the parse diagram, whatever a slip on the command line made of it, and
// whether it came on the command line or from a response file.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "harness.hpp"

namespace e2e {
namespace {

// 64 key bytes whose halves are easy to find, and the key as typed.
const std::string kKeyBytes =
    "first half of the signing key 01"
    "SECOND HALF OF THE SIGNING KEY 2";

const std::string& Key() {
  static const std::string key = Base64(kKeyBytes);
  return key;
}

// Every text that would give the key away.
std::vector<std::string> Giveaways() {
  const std::string& key = Key();
  const std::size_t half = key.size() / 2;
  return {key,
          key.substr(0, half),
          key.substr(half),
          kKeyBytes,
          kKeyBytes.substr(0, kKeyBytes.size() / 2),
          kKeyBytes.substr(kKeyBytes.size() / 2)};
}

// "KEY" anywhere in the text stands for the key.
std::string WithKey(std::string text) {
  for (std::size_t at = text.find("KEY"); at != std::string::npos; at = text.find("KEY", at)) {
    text.replace(at, 3, Key());
    at += Key().size();
  }
  return text;
}

struct Case {
  const char* name;
  std::vector<std::string> args;               // "KEY" stands for the key
  std::vector<std::string> errors;             // the error report's lines
  std::string suggestions;                     // before the help text
  std::string diagram;                         // with "[parse]" in front
  std::map<std::string, std::string> files{};  // response files the arguments name
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // The word after a spelling of the key.
      {"key spelling taken as the lifetime",
       {"--expiry", "--key", "KEY", "--sub", "a"},
       {kKeyRequired,
        "Cannot parse argument '--key' for option '--expiry' as expected type 'std::int32_t'.",
        Unrecognized("***")},
       "",
       "![ jwtmint [ --expiry !<--key> ] [ --sub <a> ] *[ --aud <Kelvane> ] *[ --alg <HS512> ] ]"
       "   ?\?\?--> ***"},
      {"key spelling taken as the subject",
       {"--sub", "--key", "KEY"},
       {kKeyRequired, Unrecognized("***")},
       "",
       "![ jwtmint [ --sub <--key> ]" + kDefaults + " ]   ?\?\?--> ***"},
      {"short key spelling taken as the subject",
       {"-s", "-k", "KEY"},
       {kKeyRequired, Unrecognized("***")},
       "",
       "![ jwtmint [ -s <-k> ]" + kDefaults + " ]   ?\?\?--> ***"},
      {"the k of a bundle",
       {"-sk", "KEY"},
       {kKeyRequired, Unrecognized("***")},
       "",
       "![ jwtmint [ -s <k> ]" + kDefaults + " ]   ?\?\?--> ***"},
      {"across a double dash; the words after the key show",
       {"--key", "--", "KEY", "-s", "a"},
       {kSubRequired, "Required argument missing for option: '--key'.", Unrecognized("***"),
        Unrecognized("-s"), Unrecognized("a")},
       Suggestions("-s", {"-s"}) + Suggestions("a", {"-s", "-k", "-h"}),
       "![ jwtmint ![ --key ]" + kDefaults + " ]   ?\?\?--> *** -s a"},
      {"short spelling across a double dash",
       {"-k", "--", "KEY"},
       {kSubRequired, "Required argument missing for option: '-k'.", Unrecognized("***")},
       "",
       "![ jwtmint ![ -k ]" + kDefaults + " ]   ?\?\?--> ***"},
      {"key spelling in a response file taken as the subject",
       {"-s", "@keyfile"},
       {kKeyRequired, Unrecognized("***")},
       "",
       "![ jwtmint [ -s <--key> ]" + kDefaults + " ]   ?\?\?--> ***",
       {{"keyfile", "--key KEY\n"}}},
      // The value joined to a spelling of the key.
      {"joined to the k of a bundle",
       {"-skKEY"},
       {kKeyRequired},
       "",
       "![ jwtmint [ -s <***> ]" + kDefaults + " ]"},
      {"joined by an equals sign to the k of a bundle",
       {"-sk=KEY"},
       {kKeyRequired},
       "",
       "![ jwtmint [ -s <***> ]" + kDefaults + " ]"},
      {"joined to a key spelling taken as the lifetime",
       {"--expiry", "-kKEY", "-s", "a"},
       {kKeyRequired,
        "Cannot parse argument '***' for option '--expiry' as expected type 'std::int32_t'."},
       "",
       "![ jwtmint [ --expiry !<***> ] [ -s <a> ] *[ --aud <Kelvane> ] *[ --alg <HS512> ] ]"},
      // The word after a word whose suggestions name the key.
      {"misspelt key name",
       {"-s", "alice", "--kye", "KEY"},
       {kKeyRequired, Unrecognized("--kye"), Unrecognized("***")},
       Suggestions("--kye", {"--key"}),
       "![ jwtmint [ -s <alice> ]" + kDefaults + " ]   ?\?\?--> --kye ***"},
      {"a slip of one letter",
       {"-s", "alice", "-j", "KEY"},
       {kKeyRequired, Unrecognized("-j"), Unrecognized("***")},
       Suggestions("-j", {"-s", "-k", "-h"}),
       "![ jwtmint [ -s <alice> ]" + kDefaults + " ]   ?\?\?--> -j ***"},
      {"misspelt key name across a double dash",
       {"-s", "a", "--kye", "--", "KEY", "x"},
       {kKeyRequired, Unrecognized("--kye"), Unrecognized("***"), Unrecognized("x")},
       Suggestions("--kye", {"--key"}) + Suggestions("x", {"-s", "-k", "-h"}),
       "![ jwtmint [ -s <a> ]" + kDefaults + " ]   ?\?\?--> --kye *** x"},
      // Other words show as they are.
      {"a stray word after the key",
       {"-s", "alice", "-k", "KEY", "extra"},
       {Unrecognized("extra")},
       "",
       "![ jwtmint [ -s <alice> ] [ -k <***> ]" + kDefaults + " ]   ?\?\?--> extra"},
  };
  return cases;
}

// How the arguments reach the program.
enum class Form {
  CommandLine,
  KeyWordInAFile,  // the argument that holds the key comes from a response file
  AllInAFile,      // every argument after the directive comes from one
};

class Secrets : public ::testing::TestWithParam<Form> {
 protected:
  // The arguments in the form, with the response files they need written.
  std::vector<std::string> Arguments(const Case& c) {
    for (const auto& [name, content] : c.files) dir_.Write(name, WithKey(content));
    std::vector<std::string> args;
    std::string all;
    for (std::size_t i = 0; i < c.args.size(); ++i) {
      const std::string arg = WithKey(c.args[i]);
      all += "\"" + arg + "\"\n";
      if (GetParam() == Form::KeyWordInAFile && c.args[i].find("KEY") != std::string::npos) {
        const std::string name = "word" + std::to_string(i) + ".rsp";
        dir_.Write(name, "\"" + arg + "\"\n");
        args.push_back("@" + name);
      } else {
        args.push_back(arg);
      }
    }
    if (GetParam() != Form::AllInAFile) return args;
    dir_.Write("all.rsp", all);
    return {"@all.rsp"};
  }

  Result Run(const std::vector<std::string>& args) {
    RunOptions options;
    options.cwd = dir_.path();
    return RunProgram(args, options);
  }

  TempDir dir_;
};

void ExpectNoGiveaway(const Result& r, const char* name) {
  for (const std::string& giveaway : Giveaways()) {
    EXPECT_EQ(r.out.find(giveaway), std::string::npos) << name << "\n" << Show(r);
    EXPECT_EQ(r.err.find(giveaway), std::string::npos) << name << "\n" << Show(r);
  }
}

TEST_P(Secrets, TheKeyShowsAsStarsInTheReportAndTheSuggestions) {
  for (const Case& c : Cases()) {
    const Result r = Run(Arguments(c));
    EXPECT_EQ(r.status, 1) << c.name << "\n" << Show(r);
    EXPECT_EQ(r.err, Report(c.errors)) << c.name << "\n" << Show(r);
    EXPECT_EQ(r.out, c.suggestions + HelpText()) << c.name << "\n" << Show(r);
    ExpectNoGiveaway(r, c.name);
  }
}

TEST_P(Secrets, TheKeyShowsAsStarsInTheParseDiagram) {
  for (const Case& c : Cases()) {
    std::vector<std::string> args = Arguments(c);
    args.insert(args.begin(), "[parse]");
    const Result r = Run(args);
    EXPECT_EQ(r.status, 1) << c.name << "\n" << Show(r);
    EXPECT_EQ(r.err, "") << c.name << "\n" << Show(r);
    EXPECT_EQ(r.out, c.diagram + kEol) << c.name << "\n" << Show(r);
    ExpectNoGiveaway(r, c.name);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, Secrets,
                         ::testing::Values(Form::CommandLine, Form::KeyWordInAFile,
                                           Form::AllInAFile),
                         [](const ::testing::TestParamInfo<Form>& form) -> std::string {
                           switch (form.param) {
                             case Form::CommandLine:
                               return "OnTheCommandLine";
                             case Form::KeyWordInAFile:
                               return "KeyWordInAResponseFile";
                             case Form::AllInAFile:
                               return "AllInAResponseFile";
                           }
                           return "";
                         });

// A sound command line prints a token and nothing of the key.
TEST(Secrets, ASoundRunStillSigns) {
  const Result r = RunProgram({"-s", "alice", "-k", Key()});
  EXPECT_EQ(r.status, 0) << Show(r);
  EXPECT_EQ(r.err, "") << Show(r);
  ASSERT_EQ(TokenParts(r.out.substr(0, r.out.size() - kEol.size())).size(), 3u) << Show(r);
  ExpectNoGiveaway(r, "sound");
}

}  // namespace
}  // namespace e2e
