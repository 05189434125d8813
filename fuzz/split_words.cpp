// Splitting a response-file line into words, against a plain reading of the
// rules: white space between words, quoted words, quoted stretches inside a
// word, no escape character.
#include "cli/reader.hpp"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Text line = jwtmint::FromUtf8(fuzz::Bytes(data, size));
  const std::vector<Text> words = jwtmint::cli::SplitWords(line);
  FUZZ_CHECK(words == Reference(line));
  return 0;
}
