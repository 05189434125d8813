// The program's own command as the facility sees it, for unit tests: the
// token command with the version and help options, started as
// "/usr/bin/jwtmint" and so named "jwtmint", with a clock that stands still.
#pragma once

#include <cstdint>
#include <utility>

#include "app/command_definition.hpp"
#include "cli/command.hpp"
#include "platform/clock.hpp"

namespace jwtmint::testing {

// 2025-01-01T00:00:00.1234567Z.
inline constexpr std::int64_t kFixedNow = 638'712'864'001'234'567;

inline constexpr char16_t kElement0[] = u"/usr/bin/jwtmint";

inline cli::Command TokenCommand(platform::Clock clock = [] { return kFixedNow; }) {
  cli::Command command = app::MakeTokenCommand(kElement0, std::move(clock));
  cli::AddDefaultOptions(command);
  return command;
}

}  // namespace jwtmint::testing
