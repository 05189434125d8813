// The token command: the root command, its six options and the handler.
#pragma once

#include "cli/command.hpp"

namespace jwtmint::app {

// Options in order: --sub/-s, --key/-k, --expiry, --iss, --aud, --alg, bound
// by position to CreateAndPrintToken. The root command is named after the
// running program; a name the facility refuses raises its failure.
cli::Command MakeTokenCommand();

}  // namespace jwtmint::app
