// Reading the arguments into the parsed command line: directives, names,
// joined values, bundles, "--" and response files. Reading writes nothing;
// a response-file failure becomes an error of the parsed command line.
#pragma once

#include <optional>
#include <vector>

#include "cli/command.hpp"
#include "cli/parsed.hpp"

namespace jwtmint::cli {

struct ReadSettings {
  // A further text that stands for the command at the head (besides the
  // command's name), compared exactly.
  std::optional<Text> extra_head;
};

ParsedCommandLine ReadArguments(const Command& command, const std::vector<Text>& arguments,
                                const ReadSettings& settings = {});

// Splits one line of a response file into words, with double quotes.
std::vector<Text> SplitWords(TextView line);

}  // namespace jwtmint::cli
