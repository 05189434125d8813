// What a run was started with: the program and its arguments, as the
// program's entry found them. The facility reads nothing of this from the
// process itself.
#pragma once

#include <vector>

#include "platform/text.hpp"

namespace jwtmint::cli {

struct Launch {
  // The command-line arguments after element 0, in order.
  std::vector<Text> arguments;
  // The path text (platform/path.hpp) of each argument: what "@path" opens
  // and what "[env:...]" sets. Without one per argument the arguments serve.
  std::vector<Text> argument_paths;
  // Element 0 of the command line: the program as it was started. The
  // "suggest" directive takes it for the command at the head of its text.
  Text element0;
  // The program's file as a path text, for the completion registration.
  Text program_path;
  // The version text that the version option writes.
  Text version;
};

}  // namespace jwtmint::cli
