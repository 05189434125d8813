/*
 * Builds the root command as a value: six options are set up as locals, moved into the command,
 * then tied to the handler by index. The handler gets its values in the order of the index list
 * and unpacks them into the arguments of CreateAndPrintToken. The order of the Add loop, the index
 * list and the positions read in the handler therefore have to change together.
 */
#include "app/command_definition.hpp"

#include <optional>
#include <variant>

#include "app/create_token.hpp"

namespace jwtmint::app {

using cli::Option;
using cli::ValueKind;

cli::Command MakeTokenCommand() {
  Option sub(u"--sub",
             u"The subject of the generated JWT (your Kelvane client ID or your email, ...).",
             ValueKind::Text);
  sub.SetRequired(true);
  sub.AddAlias(u"-s");
  Option key(u"--key", u"A base64 encoded signing key. Should have a length of at least 64 bytes.",
             ValueKind::Text);
  key.SetRequired(true);
  key.AddAlias(u"-k");
  key.SetSecret(true);

  Option expiry(u"--expiry", u"The expiration time of the generated token in minutes.",
                ValueKind::Int32);
  // The explicit std::int32_t selects the integer alternative of Value, which the handler's
  // std::get relies on.
  expiry.SetDefault(std::int32_t{5});
  Option iss(u"--iss", u"The issuer of the generated JWT. Defaults to the subject.",
             ValueKind::Text);
  Option aud(u"--aud", u"The audience for the generated token.", ValueKind::Text);
  aud.SetDefault(Text(u"Kelvane"));
  Option alg(u"--alg",
             u"The cryptographic algorithm used for the JWS, see "
             u"https://www.rfc-editor.org/rfc/rfc7518#section-3",
             ValueKind::Text);
  alg.SetDefault(Text(u"HS512"));

  cli::Command root(u"Tarqen JWT generator mainly for use with Kelvane 3.");
  for (Option* option : {&sub, &key, &expiry, &iss, &aud, &alg}) root.Add(std::move(*option));
  // The text helper dereferences without a test, so it is for positions that are required (0, 1)
  // or have a default (4, 5). --iss has neither, so position 3 is tested first.
  root.SetHandler({0, 1, 2, 3, 4, 5}, [](const cli::BoundValues& values) {
    const auto text = [&](std::size_t i) -> const Text& { return std::get<Text>(*values[i]); };
    const std::optional<Text> issuer =
        values[3] ? std::optional<Text>(text(3)) : std::optional<Text>();
    return CreateAndPrintToken(text(0), text(1), std::get<std::int32_t>(*values[2]), issuer,
                               text(4), text(5));
  });
  return root;
}

}  // namespace jwtmint::app
