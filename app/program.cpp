#include "app/program.hpp"

#include <utility>

#include "app/command_definition.hpp"
#include "app/version.hpp"
#include "cli/invoke.hpp"
#include "platform/clock.hpp"
#include "platform/console.hpp"
#include "platform/process.hpp"

namespace jwtmint::app {

int Program::Main(std::vector<Text> arguments, std::vector<Text> argument_paths) {
  const Text& element0 = platform::CommandLineElement0();
  cli::Command command = MakeTokenCommand(element0, platform::SystemClock());
  const cli::Launch launch{std::move(arguments), std::move(argument_paths), element0,
                           platform::ProgramFilePath(), VersionText()};
  return cli::Invoke(std::move(command), launch, platform::SystemConsole());
}

}  // namespace jwtmint::app
