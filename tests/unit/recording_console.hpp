// A console for unit tests that keeps what is written to it.
#pragma once

#include <optional>
#include <string>

#include "platform/console.hpp"
#include "platform/failure.hpp"
#include "platform/text.hpp"

namespace jwtmint::testing {

// Keeps standard output and standard error as UTF-8, with "{red}" and
// "{reset}" in standard error's text where the colour was set and reset.
// Standard output counts as redirected, so help is never wrapped.
class RecordingConsole final : public platform::Console {
 public:
  void Write(platform::Stream stream, TextView text) override {
    if (stream == platform::Stream::Out && out_failure) throw IoFailure(*out_failure);
    (stream == platform::Stream::Out ? out : err) += ToUtf8(text);
  }
  void SetRed() override { err += "{red}"; }
  void ResetColor() override { err += "{reset}"; }
  bool IsOutputRedirected() override { return true; }
  int WindowWidth() override { return 0; }

  std::string out;
  std::string err;
  // When set, every write to standard output fails with this message.
  std::optional<Text> out_failure;
};

}  // namespace jwtmint::testing
