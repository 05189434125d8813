// Process start-up: the command-line record, the arguments, the clock.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/text.hpp"

namespace jwtmint::platform {

// Records the process's command line; called once by the entry before
// anything else. Also sets up what every run needs (a write to a pipe whose
// reader has gone, or one past the file-size limit, must not end the
// process). On POSIX the command line is the arguments handed over; on
// Windows it is always read from the system and split by its standard
// rules, and argc and argv are not used.
void StartProcess(int argc, char** argv);

// Keeps the elements as the command-line record (element 0 first), each as
// a text and as a path text (platform/path.hpp) of the same element; used
// by StartProcess. Without one path per element the texts serve as paths.
// An empty list records one empty element 0.
void RecordCommandLine(std::vector<Text> elements, std::vector<Text> paths = {});

// Element 0 of the command line: the program's path as it was started.
const Text& CommandLineElement0();

// Element 0 as a path text.
const Text& CommandLineElement0Path();

// Elements 1 to the last, in order.
std::vector<Text> CommandLineArguments();

// Elements 1 to the last as path texts, one per argument.
std::vector<Text> CommandLineArgumentPaths();

// The file of the running program as a path text, absolute where it can be
// found; otherwise element 0.
Text ProgramFilePath();

// The current instant in UTC: ticks of 100 ns since 0001-01-01T00:00:00.
std::int64_t UtcNowTicks();

// Ends the process at once with the given status, flushing nothing.
[[noreturn]] void ExitNow(int status);

}  // namespace jwtmint::platform
