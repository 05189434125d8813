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
// UTF-32 in either byte order; UTF-8 without one. Whatever is invalid in the
// encoding gives U+FFFD: in UTF-8 one per maximal invalid subpart (an encoded
// surrogate included), in UTF-16 each lone surrogate unit, in UTF-32 each
// surrogate or value above U+10FFFF, and a part of a unit at the end.
Text DecodeResponseText(std::string_view bytes);

// Splits one line of a response file into words. Blanks separate words; a
// word that starts with a double quote runs to the next quote and may be
// empty, and is dropped when that quote is missing; a quote inside a word
// opens or closes a stretch where blanks are kept. Quotes are removed, and
// there is no escape character:
//   a "b c" d   -> a | b c | d
//   x"y z"w     -> xy zw
//   "ab"cd      -> ab | cd
//   a "open     -> a
std::vector<Text> SplitWords(TextView line);

// The words of a response file's text: lines end at CR LF, CR or LF; each
// line is trimmed of white space; an empty line or one starting with "#"
// gives nothing; every other line is split by SplitWords. The text's own
// storage holds the longest word, so a large file is not copied again.
std::vector<Text> ResponseWords(Text text);

struct ResponseFileWords {
  std::vector<Text> words;
  std::optional<Text> error;  // the whole file is refused when set
};

// Reads the response file at the path (a path text, relative to the working
// directory), with every word "@other" replaced by that file's words in its
// place. A file that cannot be found or read, also one referred to from
// inside, gives the error, which names the shown path given here:
//   "Response file not found 'a.rsp'."
//   "Error reading response file 'a.rsp': Is a directory"
//   "Error reading response file 'a.rsp': The response file 'b.rsp' refers to itself."
// The words are shown texts. A nested file is opened by the path text of its
// name, which keeps bytes that are not valid UTF-8 (platform/path.hpp).
ResponseFileWords ReadResponseFile(const Text& path, const Text& shown_path);

}  // namespace jwtmint::cli
