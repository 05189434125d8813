// The token a run prints, and every failure of the token handler.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "harness.hpp"

namespace e2e {
namespace {

// Runs the program with complete command lines and checks either the printed token or the single
// error line of the handler. ExpectToken rebuilds the payload from the instant found in the token
// and has python3-jwt verify the signature, so success does not rest on the program's own code.
// ExpectFailure compares the whole of standard error with a fixed message. The failure tests also
// pin the order of the checks: key text, empty key, empty algorithm, range of the expiry instant,
// lifetime, and only then signing. Messages about keys show the placeholder below in place of key
// contents.
const std::string kHiddenKey =
    "[PII of type 'jwtmint::token::SigningKey' is hidden. For more details, see "
    "https://cheatsheetseries.owasp.org/cheatsheets/Logging_Cheat_Sheet.html.]";
const std::string kInvalidBase64 =
    "The input is not a valid Base-64 string as it contains a non-base 64 character, more than "
    "two padding characters, or an illegal character among the padding characters.";
const std::string kEmptyKey =
    "IDX10703: Cannot create a 'jwtmint::token::SigningKey', key length is zero.";
const std::string kEmptyAlgorithm =
    "IDX10000: The parameter 'algorithm' cannot be a 'null' or an empty object.  (Parameter "
    "'algorithm')";
const std::string kUnrepresentable =
    "The added or subtracted value results in an un-representable Instant. (Parameter 'value')";

// The name is repeated exactly as typed, blanks and letter case included. The breaks inside the
// message are bare line feeds; only the end of the error line, added by ExpectFailure, has a
// carriage return.
std::string Unsupported(const std::string& name) {
  return "IDX10634: Unable to create the Signer.\nAlgorithm: '" + name + "', Key: '" + kHiddenKey +
         "'\n is not supported. The list of supported algorithms is available here: "
         "https://www.rfc-editor.org/rfc/rfc7518#section-3.1";
}

// The digits after "name": in a payload, or -1.
long long NumberAfter(const std::string& payload, const std::string& name) {
  const std::size_t at = payload.find("\"" + name + "\":");
  if (at == std::string::npos) return -1;
  // Skips the name, its two quotes and the colon: 6 characters for nbf. strtoll then stops at the
  // comma or brace after the digits.
  return std::strtoll(payload.c_str() + at + name.size() + 3, nullptr, 10);
}

// A run and the whole seconds of the clock just before and just after it:
// the instant the program read lies between them.
struct TimedRun {
  Result r;
  long long before;
  long long after;
};

long long Seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

TimedRun RunTimed(const std::vector<std::string>& args) {
  const long long before = Seconds();
  Result r = RunProgram(args);
  return {std::move(r), before, Seconds()};
}

// What a token should contain. The defaults stand for a run with a 64-byte key and neither
// --expiry nor --aud. Tests fill it with designated initializers, which must follow the order of
// the members.
struct Expected {
  std::string alg;                 // the header's "alg"
  std::size_t key_bytes = 64;      // the pattern key the run was given
  // The lifetime the run was given. It is a long long so that 60 * minutes does not overflow: the
  // largest case, 2147483647 minutes, is 128849018820 seconds.
  long long minutes = 5;           //
  std::string sub;                 // JSON string contents, as written
  std::optional<std::string> iss;  // absent when the payload has no "iss"
  std::optional<std::string> aud = "Kelvane";
};

// A successful run: one line on standard output, nothing else; header and
// payload exactly the fixed layout around the instant the run read; the
// token verifies with python3-jwt. Returns the token.
std::string ExpectToken(const TimedRun& run, const Expected& e) {
  const Result& r = run.r;
  EXPECT_EQ(r.status, 0) << Show(r);
  EXPECT_EQ(r.err, "") << Show(r);
  EXPECT_GE(r.out.size(), 2u) << Show(r);
  if (!r.out.ends_with(kEol)) {
    ADD_FAILURE() << "no line end\n" << Show(r);
    return "";
  }
  const std::string token = r.out.substr(0, r.out.size() - kEol.size());
  EXPECT_EQ(token.find_first_of("\r\n= "), std::string::npos) << Show(r);
  const std::vector<std::string> parts = TokenParts(token);
  EXPECT_EQ(parts.size(), 3u) << Show(r);
  if (parts.size() != 3) return token;

  EXPECT_EQ(Base64UrlDecode(parts[0]), "{\"alg\":\"" + e.alg + "\",\"typ\":\"JWT\"}") << Show(r);
  const std::string payload = Base64UrlDecode(parts[1]);
  const long long nbf = NumberAfter(payload, "nbf");
  EXPECT_GE(nbf, run.before) << payload;
  EXPECT_LE(nbf, run.after) << payload;
  std::string expected = "{\"sub\":\"" + e.sub + "\",\"nbf\":" + std::to_string(nbf) +
                         ",\"exp\":" + std::to_string(nbf + 60 * e.minutes) +
                         ",\"iat\":" + std::to_string(nbf);
  if (e.iss) expected += ",\"iss\":\"" + *e.iss + "\"";
  if (e.aud) expected += ",\"aud\":\"" + *e.aud + "\"";
  EXPECT_EQ(payload, expected + "}") << Show(r);

  const std::size_t signature_chars = e.alg.substr(e.alg.size() - 3) == "256"   ? 43
                                      : e.alg.substr(e.alg.size() - 3) == "384" ? 64
                                                                                : 86;
  EXPECT_EQ(parts[2].size(), signature_chars) << e.alg;
  const std::string verified = VerifyWithPyJwt(token, KeyBytes(e.key_bytes), e.alg);
  EXPECT_EQ(verified.rfind("ERROR", 0), std::string::npos) << verified << "\n" << Show(r);
  return token;
}

void ExpectFailure(const Result& r, const std::string& message) {
  EXPECT_EQ(r.status, 1) << Show(r);
  EXPECT_EQ(r.out, "") << Show(r);
  EXPECT_EQ(r.err, "Error: " + message + kEol) << Show(r);
}

TEST(Token, DefaultRunPrintsOneHs512Line) {
  const std::string token = ExpectToken(RunTimed({"--sub", "alice", "--key", KeyText(64)}),
                                        {.alg = "HS512", .sub = "alice", .iss = "alice"});
  const std::vector<std::string> parts = TokenParts(token);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0], "eyJhbGciOiJIUzUxMiIsInR5cCI6IkpXVCJ9");
  const long long nbf = NumberAfter(Base64UrlDecode(parts[1]), "nbf");
  EXPECT_EQ(VerifyWithPyJwt(token, KeyBytes(64), "HS512"),
            "{\"aud\": \"Kelvane\", \"exp\": " + std::to_string(nbf + 300) +
                ", \"iat\": " + std::to_string(nbf) +
                ", \"iss\": \"alice\", \"nbf\": " + std::to_string(nbf) + ", \"sub\": \"alice\"}");
}

TEST(Token, EveryHmacNameVerifiesIndependently) {
  struct Case {
    std::string name;
    std::string header;
    std::size_t key_bytes;
    int minutes;
  };
  const Case cases[] = {
      {"HS256", "HS256", 32, 1},
      {"HS384", "HS384", 48, 60},
      {"HS512", "HS512", 64, 1440},
      {"A128CBC-HS256", "A128CBC-HS256", 16, 5},
      {"A192CBC-HS384", "A192CBC-HS384", 24, 5},
      {"A256CBC-HS512", "A256CBC-HS512", 32, 5},
      {"http://www.w3.org/2001/04/xmldsig-more#hmac-sha256", "HS256", 32, 5},
      {"http://www.w3.org/2001/04/xmldsig-more#hmac-sha384", "HS384", 48, 5},
      {"http://www.w3.org/2001/04/xmldsig-more#hmac-sha512", "HS512", 64, 5},
      // Longer than the hash's block size.
      {"HS256", "HS256", 100, 5},
      {"HS512", "HS512", 200, 2'147'483'647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.key_bytes));
    const TimedRun r = RunTimed({"--sub", "alice", "--key", KeyText(c.key_bytes), "--alg", c.name,
                                 "--expiry", std::to_string(c.minutes), "--iss", "issuer.example"});
    ExpectToken(r, {.alg = c.header,
                    .key_bytes = c.key_bytes,
                    .minutes = c.minutes,
                    .sub = "alice",
                    .iss = "issuer.example"});
  }
}

TEST(Token, IssuerFallsBackToTheSubjectOnlyWhenBlank) {
  struct Case {
    std::optional<std::string> iss;
    std::string sub;
    std::optional<std::string> written;  // "iss" in the payload
  };
  const Case cases[] = {
      {std::nullopt, "alice", "alice"},
      {"", "alice", "alice"},
      {" ", "alice", "alice"},
      {"\t", "alice", "alice"},
      {"\xc2\xa0", "alice", "alice"},             // U+00A0
      {"\xe3\x80\x80", "alice", "alice"},         // U+3000
      {"\xe2\x80\x8b", "alice", "\xe2\x80\x8b"},  // U+200B is no white space
      {"  issuer  ", "alice", "  issuer  "},
      {std::nullopt, "", std::nullopt},  // empty issuer: no "iss"
      {std::nullopt, "  ", "  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("iss=" + c.iss.value_or("<absent>") + " sub=" + c.sub);
    std::vector<std::string> args = {"--sub", c.sub, "--key", KeyText(64)};
    if (c.iss) args.insert(args.end(), {"--iss", *c.iss});
    ExpectToken(RunTimed(args), {.alg = "HS512", .sub = c.sub, .iss = c.written});
  }
}

TEST(Token, SubjectAndAudienceAreWrittenUnchanged) {
  if (TargetIsWindows())
    GTEST_SKIP() << "wine turns the UTF-8 form of a lone surrogate into U+FFFD";
  struct Case {
    std::string sub;
    std::string aud;
    std::string sub_json;
    std::optional<std::string> aud_json;
  };
  const Case cases[] = {
      {"alice", "", "alice", std::nullopt},
      {"alice", "a, b", "alice", "a, b"},
      {"q\"b\\t\tz", "Kelvane", "q\\\"b\\\\t\\tz", "Kelvane"},
      // U+00A0, U+200B, U+1F600, and a lone surrogate as its UTF-8 form.
      {"\xc2\xa0\xe2\x80\x8b\xf0\x9f\x98\x80\xed\xa0\x80", "\x1b",
       "\\u00A0\xe2\x80\x8b\\uD83D\\uDE00\\uFFFD", "\\u001B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sub_json);
    const TimedRun r =
        RunTimed({"--sub", c.sub, "--key", KeyText(64), "--aud", c.aud, "--iss", "i"});
    ExpectToken(r, {.alg = "HS512", .sub = c.sub_json, .iss = "i", .aud = c.aud_json});
  }
}

TEST(Token, KeyTextsWithIgnoredCharactersDecodeToTheSameKey) {
  std::string spread;  // 64 bytes end in "=="; a blank between them too
  const std::string text = KeyText(64);
  for (std::size_t i = 0; i < text.size(); ++i) {
    spread += text[i];
    if (i % 10 == 9) spread += "\r\n";
    if (i % 7 == 3) spread += " \t";
  }
  ASSERT_EQ(text.substr(text.size() - 2), "==");
  spread.insert(spread.rfind('='), " ");
  for (const std::string& key : {" " + text + "\n", spread}) {
    SCOPED_TRACE(key);
    ExpectToken(RunTimed({"--sub", "alice", "--key", key}),
                {.alg = "HS512", .sub = "alice", .iss = "alice"});
  }
}

TEST(Token, HandlerFailuresReportOneErrorLine) {
  const std::string key64 = KeyText(64);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The bad key texts are a short group, too much padding, data after padding, the URL-safe
  // alphabet, and two kinds of white space that are not skipped. Blank, tab, carriage return and
  // line feed are skipped, so a text of these alone is an empty key. A 15-byte key has 120 bits
  // and fails the general minimum of 128; 16 bytes pass that and fail the 256 bits of HS256. The
  // lowest 32-bit minute count reaches back over 4000 years, before year 1.
  const Case cases[] = {
      {{"--key", "QQ"}, kInvalidBase64},
      {{"--key", key64 + "="}, kInvalidBase64},
      {{"--key", key64 + "QQ=="}, kInvalidBase64},
      {{"--key", "-_-_"}, kInvalidBase64},
      {{"--key", "QU\xc2\xa0JD"}, kInvalidBase64},
      {{"--key", "QUJD\v"}, kInvalidBase64},
      {{"--key", ""}, kEmptyKey},
      {{"--key", " \t\r\n"}, kEmptyKey},
      {{"--key", key64, "--alg", ""}, kEmptyAlgorithm},
      {{"--key", key64, "--expiry", "-2147483648"}, kUnrepresentable},
      {{"--key", key64, "--alg", " "}, Unsupported(" ")},
      {{"--key", key64, "--alg", "hs512"}, Unsupported("hs512")},
      {{"--key", key64, "--alg", "HS512 "}, Unsupported("HS512 ")},
      {{"--key", key64, "--alg", "RS256"}, Unsupported("RS256")},
      {{"--key", key64, "--alg", "none"}, Unsupported("none")},
      {{"--key", KeyText(15), "--alg", "HS256"},
       "IDX10653: The encryption algorithm 'HS256' requires a key size of at least '128' bits. "
       "Key '" +
           kHiddenKey + "', is of size: '120'. (Parameter 'key')"},
      {{"--key", KeyText(16), "--alg", "HS256"},
       "IDX10720: Unable to create HmacSigner for algorithm 'HS256', the key size must be greater "
       "than: '256' bits, key has '128' bits. (Parameter 'keyBytes')"},
      {{"--key", KeyText(63)},
       "IDX10720: Unable to create HmacSigner for algorithm 'HS512', the key size must be greater "
       "than: '512' bits, key has '504' bits. (Parameter 'keyBytes')"},
      {{"--key", KeyText(32), "--alg", "A128GCM"},
       "IDX10666: Unable to create HmacSigner for algorithm 'A128GCM'."},
  };
  for (const auto& c : cases) {
    // With the subject here and a key in each case the command line is complete, so the failure
    // comes from the handler and not from the syntax check.
    std::vector<std::string> args = {"--sub", "alice"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.message);
    ExpectFailure(RunProgram(args), c.message);
  }
}

// The first failure of the handler's order wins.
TEST(Token, FailurePrecedence) {
  const std::string key64 = KeyText(64);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Each case combines several faults, and the message tells which check came first. In the last
  // one a 1-byte key and an unsupported algorithm would both fail at signing, but the expiry
  // instant is computed before that.
  const Case cases[] = {
      {{"--key", "QQ", "--alg", "", "--expiry", "0"}, kInvalidBase64},
      {{"--key", "", "--alg", ""}, kEmptyKey},
      {{"--key", " ", "--alg", "", "--expiry", "-2147483648"}, kEmptyKey},
      {{"--key", key64, "--alg", "", "--expiry", "-2147483648"}, kEmptyAlgorithm},
      {{"--key", KeyText(1), "--alg", "RS256", "--expiry", "-2147483648"}, kUnrepresentable},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--sub", "alice"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.message);
    ExpectFailure(RunProgram(args), c.message);
  }
}

// Seconds since 1970 of "MM/dd/yyyy HH:mm:ss", or -1.
long long ParseShown(const std::string& text) {
  std::tm tm{};
  // The length is checked first because sscanf would accept shorter numbers and trailing text;
  // "01/31/2030 08:05:09" has exactly 19 characters.
  if (text.size() != 19 ||
      std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d", &tm.tm_mon, &tm.tm_mday, &tm.tm_year,
                  &tm.tm_hour, &tm.tm_min, &tm.tm_sec) != 6) {
    return -1;
  }
  // tm counts months from 0 and years from 1900, while the text shows them as people write them.
  tm.tm_mon -= 1;
  tm.tm_year -= 1900;
  // timegm reads the fields as UTC. mktime would apply the local time zone and shift the result
  // away from the clock it is compared with.
  return static_cast<long long>(timegm(&tm));
}

// A lifetime of zero or less fails the expiry check, before any signing
// failure; the message shows both instants.
TEST(Token, LifetimeOfZeroOrLessFailsTheExpiryCheck) {
  struct Case {
    std::vector<std::string> args;
    long long minutes;
  };
  const Case cases[] = {
      {{"--key", KeyText(64), "--expiry", "0"}, 0},
      {{"--key", KeyText(64), "--expiry", "-5"}, -5},
      {{"--key", KeyText(64), "--expiry", "0", "--alg", "RS256"}, 0},
      {{"--key", KeyText(16), "--expiry", "-1"}, -1},
      {{"--key", KeyText(32), "--expiry", "-60", "--alg", "A128GCM"}, -60},
  };
  const std::string prefix = "Error: IDX12401: Expires: '";
  const std::string middle = "' must be after NotBefore: '";
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--sub", "alice"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto [r, before, after] = RunTimed(args);
    EXPECT_EQ(r.status, 1) << Show(r);
    EXPECT_EQ(r.out, "") << Show(r);
    const std::size_t size = prefix.size() + 19 + middle.size() + 19 + 2 + kEol.size();
    ASSERT_EQ(r.err.size(), size) << Show(r);
    EXPECT_EQ(r.err.substr(0, prefix.size()), prefix) << Show(r);
    EXPECT_EQ(r.err.substr(prefix.size() + 19, middle.size()), middle) << Show(r);
    EXPECT_EQ(r.err.substr(size - 2 - kEol.size()), "'." + kEol) << Show(r);
    const long long expires = ParseShown(r.err.substr(prefix.size(), 19));
    const long long not_before = ParseShown(r.err.substr(prefix.size() + 19 + middle.size(), 19));
    EXPECT_GE(not_before, before) << Show(r);
    EXPECT_LE(not_before, after) << Show(r);
    EXPECT_EQ(expires, not_before + 60 * c.minutes) << Show(r);
  }
}

}  // namespace
}  // namespace e2e
