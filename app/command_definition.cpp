#include "app/command_definition.hpp"

#include <cstdint>
#include <utility>

#include "app/create_token.hpp"

namespace jwtmint::app {

using cli::ValueOption;

cli::Command MakeTokenCommand(TextView element0, platform::Clock clock) {
  ValueOption<Text> sub_option(
      u"--sub", u"The subject of the generated JWT (your Kelvane client ID or your email, ...).");
  sub_option.SetRequired(true);
  sub_option.AddAlias(u"-s");
  ValueOption<Text> key_option(
      u"--key", u"A base64 encoded signing key. Should have a length of at least 64 bytes.");
  key_option.SetRequired(true);
  key_option.AddAlias(u"-k");
  key_option.SetSecret(true);

  ValueOption<std::int32_t> expiry_option(
      u"--expiry", u"The expiration time of the generated token in minutes.");
  expiry_option.SetDefault(5);
  ValueOption<Text> iss_option(u"--iss",
                               u"The issuer of the generated JWT. Defaults to the subject.");
  ValueOption<Text> aud_option(u"--aud", u"The audience for the generated token.");
  aud_option.SetDefault(u"Kelvane");
  ValueOption<Text> alg_option(u"--alg",
                               u"The cryptographic algorithm used for the JWS, see "
                               u"https://www.rfc-editor.org/rfc/rfc7518#section-3");
  alg_option.SetDefault(u"HS512");

  cli::Command root(cli::CommandNameFromPath(element0),
                    u"Tarqen JWT generator mainly for use with Kelvane 3.");
  const auto sub = root.Add(std::move(sub_option));
  const auto key = root.Add(std::move(key_option));
  const auto expiry = root.Add(std::move(expiry_option));
  const auto iss = root.Add(std::move(iss_option));
  const auto aud = root.Add(std::move(aud_option));
  const auto alg = root.Add(std::move(alg_option));
  root.SetHandler([=, clock = std::move(clock)](const cli::Values& v, platform::Console& console) {
    return CreateAndPrintToken(v.Get(sub), v.Get(key), v.Get(expiry), v.Find(iss), v.Get(aud),
                               v.Get(alg), console, clock);
  });
  return root;
}

}  // namespace jwtmint::app
