// The token command's help text as the program writes it, for an unlimited
// width and for windows of 80 and 40 columns, with a given line end. The
// command is named "jwtmint" unless a name is given (one short enough that
// its usage line fits the width).
#pragma once

#include <string>
#include <vector>

namespace jwtmint::test_texts {

// Lines with the line end after each.
inline std::string Lines(const std::vector<std::string>& lines, const std::string& eol) {
  std::string text;
  for (const auto& line : lines) text += line + eol;
  return text;
}

inline std::string UnlimitedHelp(const std::string& eol, const std::string& command = "jwtmint") {
  return Lines(
      {
          "Description:",
          "  Tarqen JWT generator mainly for use with Kelvane 3.",
          "",
          "Usage:",
          "  " + command + " [options]",
          "",
          "Options:",
          "  -s, --sub <sub> (REQUIRED)  The subject of the generated JWT (your Kelvane client ID "
          "or "
          "your email, ...).",
          "  -k, --key <key> (REQUIRED)  A base64 encoded signing key. Should have a length of at "
          "least "
          "64 bytes.",
          "  --expiry <expiry>           The expiration time of the generated token in minutes. "
          "[default: 5]",
          "  --iss <iss>                 The issuer of the generated JWT. Defaults to the subject.",
          "  --aud <aud>                 The audience for the generated token. [default: Kelvane]",
          "  --alg <alg>                 The cryptographic algorithm used for the JWS, see "
          "https://www.rfc-editor.org/rfc/rfc7518#section-3 [default: HS512]",
          "  --version                   Show version information",
          "  -?, -h, --help              Show help and usage information",
          "",
          "",
      },
      eol);
}

inline std::string Help80Columns(const std::string& eol, const std::string& command = "jwtmint") {
  return Lines(
      {
          "Description:",
          "  Tarqen JWT generator mainly for use with Kelvane 3.",
          "",
          "Usage:",
          "  " + command + " [options]",
          "",
          "Options:",
          "  -s, --sub <sub> (REQUIRED)  The subject of the generated JWT (your Kelvane ",
          "                              client ID or your email, ...).",
          "  -k, --key <key> (REQUIRED)  A base64 encoded signing key. Should have a ",
          "                              length of at least 64 bytes.",
          "  --expiry <expiry>           The expiration time of the generated token in ",
          "                              minutes. [default: 5]",
          "  --iss <iss>                 The issuer of the generated JWT. Defaults to the ",
          "                              subject.",
          "  --aud <aud>                 The audience for the generated token. [default: ",
          "                              Kelvane]",
          "  --alg <alg>                 The cryptographic algorithm used for the JWS, see ",
          "                              https://www.rfc-editor.org/rfc/rfc7518#section-3 ",
          "                              [default: HS512]",
          "  --version                   Show version information",
          "  -?, -h, --help              Show help and usage information",
          "",
          "",
      },
      eol);
}

inline std::string Help40Columns(const std::string& eol, const std::string& command = "jwtmint") {
  return Lines(
      {
          "Description:",
          "  Tarqen JWT generator mainly for use ",
          "  with Kelvane 3.",
          "",
          "Usage:",
          "  " + command + " [options]",
          "",
          "Options:",
          "  -s, --sub <sub>    The subject of the ",
          "  (REQUIRED)         generated JWT ",
          "                     (your Kelvane ",
          "                     client ID or your ",
          "                     email, ...).",
          "  -k, --key <key>    A base64 encoded ",
          "  (REQUIRED)         signing key. ",
          "                     Should have a ",
          "                     length of at least ",
          "                     64 bytes.",
          "  --expiry <expiry>  The expiration ",
          "                     time of the ",
          "                     generated token in ",
          "                     minutes. [default: ",
          "                     5]",
          "  --iss <iss>        The issuer of the ",
          "                     generated JWT. ",
          "                     Defaults to the ",
          "                     subject.",
          "  --aud <aud>        The audience for ",
          "                     the generated ",
          "                     token. [default: ",
          "                     Kelvane]",
          "  --alg <alg>        The cryptographic ",
          "                     algorithm used for ",
          "                     the JWS, see ",
          "                     https://www.rfc-edi",
          "                     tor.org/rfc/rfc7518",
          "                     #section-3 ",
          "                     [default: HS512]",
          "  --version          Show version ",
          "                     information",
          "  -?, -h, --help     Show help and ",
          "                     usage information",
          "",
          "",
      },
      eol);
}

}  // namespace jwtmint::test_texts
