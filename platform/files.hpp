// Reading files whole.
#pragma once

#include <string>

#include "platform/text.hpp"

namespace jwtmint::platform {

enum class ReadStatus { Ok, NotFound, Failed };

struct FileContents {
  ReadStatus status = ReadStatus::Failed;
  std::string bytes;     // the whole file, when status is Ok
  Text message;          // the system's message, when status is Failed
  std::string identity;  // equal for two paths that name the same file
};

// Reads the file at the path (a path text, platform/path.hpp, relative to
// the working directory) whole, as any program reads a file: a FIFO is read
// from its writer, waited for when it has none yet, to its end. A folder is
// refused (EISDIR on POSIX).
FileContents ReadWholeFile(const Text& path);

}  // namespace jwtmint::platform
