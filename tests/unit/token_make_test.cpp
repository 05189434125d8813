/*
 * Checks whole tokens, from the claims and instants through the JSON header and payload to the
 * signature. MakeToken compares expiry with not-before first and signs last, so a bad pair of
 * instants hides any signing failure. Key and algorithm reach it together as credentials, which
 * can be built even for a combination that will not sign.
 */
#include <gtest/gtest.h>

#include "tests/unit/token_support.hpp"
#include "token/token.hpp"

namespace jwtmint::token {
namespace {

using testing::BytesOf;
using testing::FailureOf;
using testing::PatternBytes;

constexpr std::int64_t k2025 = 638'712'864'000'000'000;  // 2025-01-01T00:00:00Z

// Builds credentials from a pattern key of the given length. A key too short for the algorithm
// gets through here and fails only when a token is signed.
SigningCredentials Credentials(std::size_t key_bytes, TextView algorithm) {
  return MakeSigningCredentials(MakeSigningKey(BytesOf(PatternBytes(key_bytes))), Text(algorithm));
}

// Tokens for fixed instants, signed with the pattern key; computed with an
// independent HMAC and Base64url implementation.
TEST(MakeToken, KnownAnswerTokens) {
  // Two cases share this token: the short name and the long identifier select the same hash, and
  // the header shows "HS256" for both.
  const std::string hs256 =
      "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9."
      "eyJzdWIiOiJhbGljZSIsIm5iZiI6MTczNTY4OTYwMCwiZXhwIjoxNzM1Njg5OTAwLCJpYXQiOjE3MzU2ODk2MDAsImlz"
      "cyI6Imlzc3Vlci5leGFtcGxlIiwiYXVkIjoiS2VsdmFuZSJ9.DeP_"
      "ImL4hxM68g2NPdIVW1qGwuhBOHRCLKXgqwf2aY4";
  struct Case {
    Text issuer, audience, subject;
    TextView algorithm;
    std::size_t key_bytes;
    std::string token;
  };
  // An empty issuer or audience leaves its member out of the payload, while an empty subject is
  // still written. The key lengths are the smallest that each algorithm accepts.
  const Case cases[] = {
      // {"sub":"alice","nbf":1735689600,"exp":1735689900,"iat":1735689600,
      //  "iss":"issuer.example","aud":"Kelvane"}
      {u"issuer.example", u"Kelvane", u"alice", u"HS256", 32, hs256},
      {u"issuer.example", u"Kelvane", u"alice",
       u"http://www.w3.org/2001/04/xmldsig-more#hmac-sha256", 32, hs256},
      {u"alice", u"Kelvane", u"alice", u"HS512", 64,
       "eyJhbGciOiJIUzUxMiIsInR5cCI6IkpXVCJ9."
       "eyJzdWIiOiJhbGljZSIsIm5iZiI6MTczNTY4OTYwMCwiZXhwIjoxNzM1Njg5OTAwLCJpYXQiOjE3MzU2ODk2MDAsIml"
       "zcyI6ImFsaWNlIiwiYXVkIjoiS2VsdmFuZSJ9.kJHl0LAa4Ay1Moy03NKTntgXVD0rPXPsXCOlxeiNhg_"
       "wyi6IzkpP8TvkQ5A5CzvHPoYTzJIEMllkmqIKRT939A"},
      // {"sub":"","nbf":1735689600,"exp":1735689900,"iat":1735689600}
      {u"", u"", u"", u"A128CBC-HS256", 16,
       "eyJhbGciOiJBMTI4Q0JDLUhTMjU2IiwidHlwIjoiSldUIn0."
       "eyJzdWIiOiIiLCJuYmYiOjE3MzU2ODk2MDAsImV4cCI6MTczNTY4OTkwMCwiaWF0IjoxNzM1Njg5NjAwfQ."
       "3rqj54oOGJXHf_fxUQxMVco4TFb2VhMmDNkNUJ6JiA8"},
      // {"sub":"a\"b\\c\td\u00e9\uD83D\uDE00",...,"iss":" x ","aud":"a,b"}
      {u" x ", u"a,b", u"a\"b\\c\td\u00E9\U0001F600", u"HS384", 48,
       "eyJhbGciOiJIUzM4NCIsInR5cCI6IkpXVCJ9."
       "eyJzdWIiOiJhXCJiXFxjXHRkw6lcdUQ4M0RcdURFMDAiLCJuYmYiOjE3MzU2ODk2MDAsImV4cCI6MTczNTY4OTkwMCw"
       "iaWF0IjoxNzM1Njg5NjAwLCJpc3MiOiIgeCAiLCJhdWQiOiJhLGIifQ._"
       "iZUsYSWlL85GRghWkIa1NxcJ-ISQW1OF4lRv-X9JRlCaxhP2fr138U2aiILFAPy"},
  };
  // The extra 1,234,567 ticks are a fraction of a second and drop out, so "nbf" and "iat" are
  // 1735689600 and "exp", five minutes later, is 1735689900.
  const Instant now{k2025 + 1'234'567};
  const Instant expiry{now.ticks + 5 * kTicksPerMinute};
  for (const auto& c : cases) {
    const Claim subject{u"sub", c.subject};
    EXPECT_EQ(MakeToken(c.issuer, c.audience, subject, now, expiry, now,
                        Credentials(c.key_bytes, c.algorithm)),
              c.token)
        << ToUtf8(c.algorithm);
  }
}

TEST(MakeToken, ExpiryCheckComesBeforeEverySigningFailure) {
  const Claim subject{u"sub", u"alice"};
  struct Case {
    std::int64_t not_before;
    std::int64_t expiry;
    std::string message;
  };
  // Equal instants are refused as well as reversed ones. In the last case they differ by one tick,
  // yet the message shows the same time twice because the display drops the fraction.
  const Case cases[] = {
      {k2025, k2025,
       "IDX12401: Expires: '01/01/2025 00:00:00' must be after NotBefore: '01/01/2025 "
       "00:00:00'."},
      {k2025 + 5 * kTicksPerMinute + 9'999'999, k2025 + 9'999'999,
       "IDX12401: Expires: '01/01/2025 00:00:00' must be after NotBefore: '01/01/2025 "
       "00:05:00'."},
      {k2025 + 1, k2025,
       "IDX12401: Expires: '01/01/2025 00:00:00' must be after NotBefore: '01/01/2025 "
       "00:00:00'."},
  };
  struct Signing {
    std::size_t key_bytes;
    TextView algorithm;
  };
  // The first pair would sign. The others would fail for an unsupported name, a key that is too
  // short and a name without a keyed hash, yet all four must give the expiry message.
  const Signing signings[] = {{64, u"HS512"}, {64, u"RS256"}, {1, u"HS256"}, {16, u"A128GCM"}};
  for (const auto& c : cases) {
    for (const auto& s : signings) {
      EXPECT_EQ(FailureOf([&] {
                  MakeToken(u"i", u"a", subject, Instant{c.not_before}, Instant{c.expiry},
                            Instant{c.not_before}, Credentials(s.key_bytes, s.algorithm));
                }),
                "jwtmint::Failure: " + c.message)
          << ToUtf8(s.algorithm);
    }
  }
  // One tick later than not-before is enough.
  EXPECT_EQ(FailureOf([&] {
              MakeToken(u"i", u"a", subject, Instant{k2025}, Instant{k2025 + 1}, Instant{k2025},
                        Credentials(64, u"HS512"));
            }),
            "no failure");
}

TEST(MakeToken, SigningFailuresPassThrough) {
  const Claim subject{u"sub", u"alice"};
  const Instant now{k2025};
  const Instant expiry{k2025 + kTicksPerMinute};
  // The instants are valid here, so signing is reached. 63 bytes are 504 bits, one byte short of
  // the 512 that HS512 needs.
  EXPECT_EQ(
      FailureOf([&] { MakeToken(u"", u"", subject, now, expiry, now, Credentials(63, u"HS512")); }),
      "jwtmint::ArgumentFailure: IDX10720: Unable to create HmacSigner for algorithm "
      "'HS512', the key size must be greater than: '512' bits, key has '504' bits. "
      "(Parameter 'keyBytes')");
}

TEST(MakeToken, InstantsBefore1970AreWrittenAsZero) {
  const Claim subject{u"sub", u"s"};
  const Instant now{0};
  const std::string token =
      MakeToken(u"", u"", subject, now, Instant{kTicksPerMinute}, now, Credentials(64, u"HS512"));
  // {"sub":"s","nbf":0,"exp":0,"iat":0}
  EXPECT_EQ(token.substr(0, token.rfind('.')),
            "eyJhbGciOiJIUzUxMiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiJzIiwibmJmIjowLCJleHAiOjAsImlhdCI6MH0");
}

}  // namespace
}  // namespace jwtmint::token
