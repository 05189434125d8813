// The completion registration: once per user and program file, the external
// shell-completion registration tool is started and its result recorded in
// a marker file, so that later runs skip it.
//
//   tool:   "completion-register", looked up on PATH (never through a
//           shell), started as
//             completion-register <program file path> <command name>
//           with standard input from the null device and its standard
//           output and standard error collected;
//   folder: <temporary folder>/completion-registration-<user id>, created
//           accessible to the user alone; an existing one that is a link,
//           not a folder or another user's is refused;
//   marker: <command name, at most 64 characters>-<16 hex digits of a hash
//           of the program file path>, created new, never through a link;
//           it holds "exit code: <n>" and a line end, then the tool's
//           output as written; or "not started: <reason>" and a line end.
#pragma once

#include "cli/command.hpp"

namespace jwtmint::cli {

// Does nothing when the marker exists (one look at the file system).
// Otherwise makes the folder, raising a Failure when it cannot be made or
// is refused, runs the tool and waits for it, and writes the marker; a
// marker that cannot be written is ignored.
void RegisterCompletion(const Command& command);

}  // namespace jwtmint::cli
