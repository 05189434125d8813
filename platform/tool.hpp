// Starting an external program and collecting what it writes.
#pragma once

#include <string>
#include <vector>

#include "platform/text.hpp"

namespace jwtmint::platform {

struct ToolRun {
  bool started = false;
  int exit_code = 0;   // when started: its exit status, 128 + the signal that ended it, or
                       // -1 when its end could not be observed
  std::string output;  // when started: its standard output and standard error, as written
  Text failure;        // when not started: why, as the system tells it
};

// Starts the program `name`, looked up on PATH (a name with a separator is
// taken as a path) and never through a shell, with the arguments after its
// name. Its standard input is the null device; its standard output and
// standard error go, together, to a pipe that is read to its end. Waits
// without a time limit until the program has ended. The program starts
// with default signal handling and no blocked signals. Meanwhile SIGCHLD is
// at its default, so that its end is seen even when this process was
// started with SIGCHLD ignored. A step of the start that fails counts as
// the program not starting. The name and the arguments are path texts
// (platform/path.hpp): on POSIX the program gets the bytes they stand for;
// a failure to start shows the name as shown.
ToolRun RunTool(const Text& name, const std::vector<Text>& arguments);

}  // namespace jwtmint::platform
