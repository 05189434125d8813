// The token command: the root command, its six options and the handler.
#pragma once

#include "cli/command.hpp"
#include "platform/clock.hpp"
#include "platform/text.hpp"

namespace jwtmint::app {

// Options in order: --sub/-s, --key/-k, --expiry, --iss, --aud, --alg, read
// by CreateAndPrintToken, which gets the console of the run and reads the
// clock given here. The root command is named after element 0 of the
// command line (cli::CommandNameFromPath); a name the facility refuses
// raises its failure.
cli::Command MakeTokenCommand(TextView element0, platform::Clock clock);

}  // namespace jwtmint::app
