// Response files: "@path" arguments replaced by the words of a file.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/text.hpp"

namespace jwtmint::cli {

// "@path" with a path of at least one character names a response file.
bool IsResponseFileArgument(TextView argument);

// Decodes a response file's bytes by its byte-order mark: UTF-8, UTF-16 or
// UTF-32 in either byte order; UTF-8 without one. Invalid bytes or units give
// U+FFFD; a lone surrogate in UTF-16 stays as it is.
Text DecodeResponseText(std::string_view bytes);

// The words of a response file's text: lines end at CR LF, CR or LF; each
// line is trimmed of white space; an empty line or one starting with "#"
// gives nothing; every other line is split by SplitWords. The text's own
// storage holds the longest word, so a large file is not copied again.
std::vector<Text> ResponseWords(Text text);

struct ResponseFileWords {
  std::vector<Text> words;
  std::optional<Text> error;  // the whole file is refused when set
};

// Reads the response file at the path (relative to the working directory),
// with every word "@other" replaced by that file's words in its place. A
// file that cannot be found or read, also one referred to from inside, gives
// the error, which names the path given here:
//   "Response file not found 'a.rsp'."
//   "Error reading response file 'a.rsp': Is a directory"
//   "Error reading response file 'a.rsp': The response file 'b.rsp' refers to itself."
ResponseFileWords ReadResponseFile(const Text& path);

}  // namespace jwtmint::cli
