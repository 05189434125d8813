#include "app/create_token.hpp"

#include <string>

#include "app/failure_report.hpp"
#include "token/base64.hpp"
#include "token/instant.hpp"
#include "token/signing.hpp"
#include "token/token.hpp"

namespace jwtmint::app {

int CreateAndPrintToken(const Text& sub, const Text& key, std::int32_t expiry,
                        const std::optional<Text>& iss, const Text& aud, const Text& alg,
                        platform::Console& console, const platform::Clock& clock) {
  try {
    token::SigningKey signing_key = token::MakeSigningKey(token::DecodeBase64(key));
    const token::SigningCredentials credentials =
        token::MakeSigningCredentials(std::move(signing_key), alg);
    const token::Claim subject{u"sub", sub};
    const token::Instant now{clock()};
    const Text& issuer = (iss && !IsBlank(*iss)) ? *iss : sub;
    const token::Instant expires = token::AddMinutes(now, expiry);
    const std::string text = token::MakeToken(issuer, aud, subject, now, expires, now, credentials);
    console.WriteUtf8Line(platform::Stream::Out, text);
    return 0;
  } catch (const std::exception& failure) {
    ReportFailure(console, failure);
    return 1;
  }
}

}  // namespace jwtmint::app
