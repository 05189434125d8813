// The program's own command as the facility sees it, for unit tests: the
// token command with the version and help options, named "jwtmint" whatever
// this test binary is called.
#pragma once

#include "app/command_definition.hpp"
#include "cli/command.hpp"
#include "platform/process.hpp"

namespace jwtmint::testing {

inline cli::Command TokenCommand() {
  if (IsBlank(platform::CommandLineElement0())) platform::RecordCommandLine({u"/usr/bin/jwtmint"});
  const cli::Command source = app::MakeTokenCommand();
  cli::Command command(u"jwtmint", source.Description());
  for (const auto& option : source.Options()) command.Add(option);
  command.SetHandler(source.BoundOptions(), source.GetHandler());
  cli::AddDefaultOptions(command);
  return command;
}

}  // namespace jwtmint::testing
