#include "app/program.hpp"

#include "app/command_definition.hpp"
#include "cli/invoke.hpp"
#include "platform/console.hpp"

namespace jwtmint::app {

int Program::Main(const std::vector<Text>& arguments, const std::vector<Text>& argument_paths) {
  return cli::Invoke(MakeTokenCommand(), arguments, platform::SystemConsole(), argument_paths);
}

}  // namespace jwtmint::app
