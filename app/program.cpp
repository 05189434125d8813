/*
 * Builds a new command on each call and lets cli::Invoke decide the exit code.
 */
#include "app/program.hpp"

#include "app/command_definition.hpp"
#include "cli/invoke.hpp"
#include "platform/console.hpp"

namespace jwtmint::app {

int Program::Main(const std::vector<Text>& arguments) {
  return cli::Invoke(MakeTokenCommand(), arguments, platform::SystemConsole());
}

}  // namespace jwtmint::app
