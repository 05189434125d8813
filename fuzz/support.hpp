// What the fuzz targets share: the token command, splitting of the
// fuzz input and a check that stops the run with a message.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_definition.hpp"
#include "cli/command.hpp"
#include "platform/clock.hpp"
#include "platform/console.hpp"
#include "platform/text.hpp"

namespace fuzz {

using jwtmint::Text;
using jwtmint::TextView;

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "check failed: %s (%s:%d)\n", what, file, line);
  std::abort();
}

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::fuzz::Fail(#condition, __FILE__, __LINE__))

// The program's command, started as "jwtmint", with the facility's help and
// version options, as the facility's invocation sees it.
inline jwtmint::cli::Command TokenCommand() {
  jwtmint::cli::Command command =
      jwtmint::app::MakeTokenCommand(u"jwtmint", jwtmint::platform::SystemClock());
  jwtmint::cli::AddDefaultOptions(command);
  return command;
}

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Splits at every separator; n separators give n + 1 pieces.
inline std::vector<std::string_view> Split(std::string_view bytes, char separator) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const std::size_t at = bytes.find(separator);
    pieces.push_back(bytes.substr(0, at));
    if (at == std::string_view::npos) return pieces;
    bytes.remove_prefix(at + 1);
  }
}

// Arguments, one per line of the input, decoded like the process's own.
inline std::vector<Text> Arguments(std::string_view bytes) {
  std::vector<Text> arguments;
  if (bytes.empty()) return arguments;
  for (const auto piece : Split(bytes, '\n')) arguments.push_back(jwtmint::FromUtf8(piece));
  return arguments;
}

// Levenshtein distance, the plain way.
inline std::size_t Distance(TextView a, TextView b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + cost});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace fuzz
