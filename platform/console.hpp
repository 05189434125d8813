// Standard output and standard error, with red text and the window width.
//
// Every write reaches its stream at once, whole: a stream that is full for
// now (a non-blocking pipe) is waited for. A stream whose descriptor is
// closed or invalid swallows what is written to it; a write to a pipe whose
// reader has gone is dropped; any other failed write, also one to a stream
// open for reading only or one that takes nothing, raises IoFailure with
// the system's message.
#pragma once

#include <string_view>

#include "platform/text.hpp"

namespace jwtmint::platform {

enum class Stream { Out, Err };

// The platform's line end, which ends every line the program writes: "\n"
// on POSIX, "\r\n" on Windows.
extern const TextView kLineEnd;

class Console {
 public:
  virtual ~Console() = default;

  // Writes the text, encoded as UTF-8, in one piece.
  virtual void Write(Stream stream, TextView text) = 0;

  // Sets the foreground colour to bright red (colour 12). Only a terminal
  // behind standard output is coloured; otherwise nothing is written.
  virtual void SetRed() = 0;

  // Resets the foreground colour, under the same rule as SetRed.
  virtual void ResetColor() = 0;

  // Standard output is not a terminal.
  virtual bool IsOutputRedirected() = 0;

  // The terminal's width in columns; zero or less when it is unknown.
  virtual int WindowWidth() = 0;

  // Writes the text and the line end in one write.
  void WriteLine(Stream stream, TextView text);

  // Writes text that is UTF-8 already, and the line end, in one write; for long
  // output such as the token, which then needs no conversion. By default
  // through Write.
  virtual void WriteUtf8Line(Stream stream, std::string_view utf8);
};

// The process's own console.
Console& SystemConsole();

}  // namespace jwtmint::platform
