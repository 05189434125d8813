// The program: its main routine builds the command definition and hands it,
// with the arguments, to the command-line facility.
#pragma once

#include <vector>

#include "platform/text.hpp"

namespace jwtmint::app {

class Program {
 public:
  // Runs the whole command line and returns the exit code, unchanged from
  // the facility. `argument_paths`: the path text of each argument, for the
  // files they name (platform/path.hpp); without them the arguments serve.
  // Element 0 and the program's file come from the process's command-line
  // record (platform/process.hpp). A failure while the command definition
  // is built, or one that the facility lets escape, leaves Main as it was
  // raised.
  static int Main(std::vector<Text> arguments, std::vector<Text> argument_paths);
};

}  // namespace jwtmint::app
