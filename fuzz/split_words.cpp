// Splitting a response-file line into words, against a plain reading of the
// rules: white space between words, quoted words, quoted stretches inside a
// word, no escape character. The same input read as a whole file (lines,
// comments) must give the words of its lines, and the same words when its
// invalid bytes are kept as escapes.
#include "cli/response_file.hpp"
#include "support.hpp"

namespace {

using fuzz::Text;
using fuzz::TextView;

std::vector<Text> Reference(TextView line) {
  enum class State { Between, Word, Quoted } state = State::Between;
  std::vector<Text> words;
  Text word;
  bool stretch = false;  // a quoted stretch inside a word is open
  for (const char16_t c : line) {
    switch (state) {
      case State::Between:
        if (jwtmint::IsWhiteSpace(c)) break;
        word.clear();
        if (c == u'"') {
          state = State::Quoted;
        } else {
          state = State::Word;
          stretch = false;
          word += c;
        }
        break;
      case State::Quoted:
        if (c == u'"') {
          words.push_back(word);
          state = State::Between;
        } else {
          word += c;
        }
        break;
      case State::Word:
        if (c == u'"') {
          stretch = !stretch;
        } else if (jwtmint::IsWhiteSpace(c) && !stretch) {
          words.push_back(word);
          state = State::Between;
        } else {
          word += c;
        }
        break;
    }
  }
  if (state == State::Word) words.push_back(word);  // an open quoted word is dropped
  return words;
}

// The lines of a file: ends at CR LF, CR or LF; trimmed; empty lines and
// comments give nothing.
std::vector<Text> FileReference(TextView text) {
  std::vector<Text> words;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = start;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    const TextView line = jwtmint::TrimWhiteSpace(text.substr(start, end - start));
    if (!line.empty() && line.front() != u'#') {
      for (Text& word : Reference(line)) words.push_back(std::move(word));
    }
    if (end == text.size()) break;
    start = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
  }
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Text line = jwtmint::FromUtf8(fuzz::Bytes(data, size));
  const std::vector<Text> words = jwtmint::cli::SplitWords(line);
  FUZZ_CHECK(words == Reference(line));
  FUZZ_CHECK(jwtmint::cli::ResponseWords(line) == FileReference(line));

  // Read strictly and with invalid bytes kept as escapes, a file has the
  // same words in the same places, and the escapes give the bytes back.
  const std::string_view bytes = fuzz::Bytes(data, size);
  const Text escaped = jwtmint::FromUtf8Escaping(bytes);
  FUZZ_CHECK(jwtmint::ToUtf8Unescaping(escaped) == bytes);
  const std::vector<Text> shown = jwtmint::cli::ResponseWords(jwtmint::FromUtf8Strict(bytes));
  const std::vector<Text> paths = jwtmint::cli::ResponseWords(escaped);
  FUZZ_CHECK(shown.size() == paths.size());
  for (std::size_t i = 0; i < shown.size() && i < paths.size(); ++i) {
    FUZZ_CHECK(jwtmint::cli::IsResponseFileArgument(shown[i]) ==
               jwtmint::cli::IsResponseFileArgument(paths[i]));
  }
  return 0;
}
