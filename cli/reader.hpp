// Reading the arguments into the parsed command line: directives, names,
// joined values, bundles, "--" and response files. Reading writes nothing;
// a response-file failure becomes an error of the parsed command line.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "cli/command.hpp"
#include "cli/parsed.hpp"

namespace jwtmint::cli {

struct ReadSettings {
  // A further text that stands for the command at the head (besides the
  // command's name), compared exactly.
  std::optional<Text> extra_head;
  // The path text (platform/path.hpp) of each argument, in order: what
  // "@path" opens and what "[env:...]" sets. When it does not hold one per
  // argument, the arguments themselves serve as paths.
  std::span<const Text> argument_paths = {};
};

// Reads the arguments (without the program's path) against the command with
// its help and version options. A first argument whose file-name part is the
// command's name stands for the command; directives ("[name]", "[name:value]")
// may follow only when it was the bare name, or lead the list without it.
// Each further argument is read by the first rule that applies:
//   after "--"             every argument is plain
//   "@path"                replaced by the file's words (also as a value)
//   a known name           an option, or the waiting option's value
//   "--sub=x", "-s:x"      the option and its value ("--sub=" waits for one)
//   "-hk", "-sX"           a bundle of one-letter names
//   anything else          the waiting option's value, or unmatched
// Options with a default that were not given get a defaulted entry, unless
// help was read. Tokens list what each item after the directives became
// (the head argument is not one of them; command_text holds it).
// A value or an unmatched argument that the user meant for a secret option
// is marked secret wherever it landed: the word read after a spelling of
// that option, also when the spelling became another option's value or
// the last letter of a bundle, and across "--" ("--key K", "--sub --key K",
// "-sk K", "--key -- K"), and a value joined to such a spelling ("-skK",
// "-sk=K", "-s -kK"). An unmatched argument read as the word right after
// another one is marked so (after_unmatched) for the typo suggestions.
ParsedCommandLine ReadArguments(const Command& command, const std::vector<Text>& arguments,
                                const ReadSettings& settings = {});

}  // namespace jwtmint::cli
