// The token handler.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/clock.hpp"
#include "platform/console.hpp"
#include "platform/text.hpp"

namespace jwtmint::app {

// Decodes the key, builds the signing credentials, reads the clock once,
// chooses the issuer, computes the expiry, has the token made and writes it
// as one line on the console's standard output. Any failure on the way is
// reported as one red "Error: " line on standard error instead. Returns the
// exit code: 0 with a token printed, 1 after a reported failure. Only a
// failure of the report's own writing leaves it.
int CreateAndPrintToken(const Text& sub, const Text& key, std::int32_t expiry,
                        const std::optional<Text>& iss, const Text& aud, const Text& alg,
                        platform::Console& console, const platform::Clock& clock);

}  // namespace jwtmint::app
