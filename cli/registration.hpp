// The completion registration: once per user and program file, the external
// shell-completion registration tool is started and its result recorded in
// a marker file, so that later runs skip it.
//
//   tool:   "completion-register", looked up in the absolute folders of
//           PATH (never in the working directory, never through a shell),
//           started as
//             completion-register <program file path> <file name>
//           where the file name is that path's last part by the
//           platform's own path rules, cut at its last full stop (blanks
//           kept; the command name may differ), with standard input from
//           the null device and its standard output and standard error
//           collected;
//   folder: <temporary folder>/completion-registration-<user id>, created
//           accessible to the user alone; an existing one that is a link,
//           not a folder or another user's is refused; on POSIX one of
//           the user's own with group or other permission bits is set to
//           0700;
//   marker: <command name, at most 64 characters>-<16 hex digits of a hash
//           of the program file path>, created new, never through a link;
//           it holds "exit code: <n>" and a line end, then the tool's
//           output as written; or "not started: <reason>" and a line end.
#pragma once

#include "cli/command.hpp"

namespace jwtmint::cli {

// Registers the command for the program file at `program_path` (a path
// text). Does nothing when the marker exists (one look at the file system).
// Otherwise makes the folder, raising a Failure when it cannot be made or
// is refused, runs the tool and waits for it, and writes the marker; a
// marker that cannot be written is ignored.
void RegisterCompletion(const Command& command, const Text& program_path);

}  // namespace jwtmint::cli
