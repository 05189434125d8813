// The program: its main routine builds the command definition and hands it,
// with the arguments, to the command-line facility.
#pragma once

#include <vector>

#include "platform/text.hpp"

namespace jwtmint::app {

class Program {
 public:
  // Runs the whole command line and returns the exit code, unchanged from
  // the facility. A failure while the command definition is built, or one
  // that the facility lets escape, leaves Main as it was raised.
  static int Main(const std::vector<Text>& arguments);
};

}  // namespace jwtmint::app
