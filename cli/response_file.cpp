#include "cli/response_file.hpp"

#include <string>
#include <unordered_set>
#include <utility>

#include "cli/messages.hpp"
#include "platform/files.hpp"
#include "platform/path.hpp"
#include "platform/scan.hpp"

namespace jwtmint::cli {
namespace {

unsigned Byte(std::string_view bytes, std::size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

// A surrogate pair gives its two units; a lone surrogate of either kind,
// like half a unit at the end, is invalid.
Text DecodeUtf16(std::string_view bytes, bool big_endian, bool& replaced) {
  const std::size_t units = bytes.size() / 2;
  const auto unit = [&](std::size_t k) -> char32_t {
    const unsigned high = Byte(bytes, 2 * k + (big_endian ? 0 : 1));
    const unsigned low = Byte(bytes, 2 * k + (big_endian ? 1 : 0));
    return (high << 8) | low;
  };
  Text out(units + 1, u'\0');
  char16_t* o = out.data();
  for (std::size_t k = 0; k < units; ++k) {
    const char32_t u = unit(k);
    if (IsHighSurrogate(u) && k + 1 < units && IsLowSurrogate(unit(k + 1))) {
      *o++ = static_cast<char16_t>(u);
      *o++ = static_cast<char16_t>(unit(++k));
    } else if (IsSurrogate(u)) {
      *o++ = kReplacementCharacter;
      replaced = true;
    } else {
      *o++ = static_cast<char16_t>(u);
    }
  }
  if (bytes.size() % 2 != 0) {  // half a unit at the end
    *o++ = kReplacementCharacter;
    replaced = true;
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

// A value above U+10FFFF or a surrogate is invalid, like part of a unit at
// the end.
Text DecodeUtf32(std::string_view bytes, bool big_endian, bool& replaced) {
  Text out;
  out.reserve(bytes.size() / 4 + 1);
  std::size_t i = 0;
  for (; i + 3 < bytes.size(); i += 4) {
    char32_t cp = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t at = big_endian ? i + k : i + 3 - k;
      cp = (cp << 8) | Byte(bytes, at);
    }
    if (cp > 0x10FFFF || IsSurrogate(cp)) {
      out.push_back(kReplacementCharacter);
      replaced = true;
    } else {
      AppendCodePoint(out, cp);
    }
  }
  if (i < bytes.size()) {  // part of a unit at the end
    out.push_back(kReplacementCharacter);
    replaced = true;
  }
  return out;
}

enum class Encoding { Utf8, Utf16Le, Utf16Be, Utf32Le, Utf32Be };

// A file's bytes after its byte-order mark, and the encoding it names.
struct Marked {
  Encoding encoding;
  std::string_view body;
};

Marked ByByteOrderMark(std::string_view bytes) {
  const auto starts = [&](std::string_view mark) { return bytes.starts_with(mark); };
  using namespace std::string_view_literals;
  // UTF-32 LE before UTF-16 LE: their marks share the first two bytes.
  if (starts("\xEF\xBB\xBF"sv)) return {Encoding::Utf8, bytes.substr(3)};
  if (starts("\xFF\xFE\x00\x00"sv)) return {Encoding::Utf32Le, bytes.substr(4)};
  if (starts("\x00\x00\xFE\xFF"sv)) return {Encoding::Utf32Be, bytes.substr(4)};
  if (starts("\xFF\xFE"sv)) return {Encoding::Utf16Le, bytes.substr(2)};
  if (starts("\xFE\xFF"sv)) return {Encoding::Utf16Be, bytes.substr(2)};
  return {Encoding::Utf8, bytes};
}

// Every invalid sequence or unit gives U+FFFD; `replaced` tells whether any
// did.
Text Decode(const Marked& file, bool& replaced) {
  replaced = false;
  switch (file.encoding) {
    case Encoding::Utf16Le:
      return DecodeUtf16(file.body, false, replaced);
    case Encoding::Utf16Be:
      return DecodeUtf16(file.body, true, replaced);
    case Encoding::Utf32Le:
      return DecodeUtf32(file.body, false, replaced);
    case Encoding::Utf32Be:
      return DecodeUtf32(file.body, true, replaced);
    case Encoding::Utf8:
      break;
  }
  return FromUtf8Strict(file.body, &replaced);
}

// Neither white space nor a quotation mark, and ASCII: most of a word.
constexpr auto kOrdinary = [](auto c) { return (c > 0x20) & (c < 0x7F) & (c != 0x22); };

// Splits a line into words and hands them to `out`: a word is one or more
// calls of out.Piece, or none for an empty quoted word, then one of out.End.
template <typename Out>
void SplitLine(TextView line, Out& out) {
  const std::size_t size = line.size();
  std::size_t i = 0;
  while (i < size) {
    if (IsWhiteSpace(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == u'"') {
      // A quoted word runs to the next quote; without one it is dropped.
      const std::size_t close = line.find(u'"', i + 1);
      if (close == TextView::npos) return;
      if (close > i + 1) out.Piece(line.substr(i + 1, close - i - 1));
      out.End();
      i = close + 1;
      continue;
    }
    // A word: quotes open and close stretches that keep white space.
    bool in_quotes = false;
    while (i < size) {
      if (line[i] == u'"') {
        in_quotes = !in_quotes;
        ++i;
        continue;
      }
      if (!in_quotes && IsWhiteSpace(line[i])) break;
      std::size_t end = i + 1;
      for (;;) {
        end += scan::PassingPrefix(line.data() + end, size - end, kOrdinary);
        if (end == size || line[end] == u'"' || (!in_quotes && IsWhiteSpace(line[end]))) break;
        ++end;
      }
      out.Piece(line.substr(i, end - i));
      i = end;
    }
    out.End();
  }
}

// Collects each word as a text of its own.
class WordList {
 public:
  void Piece(TextView piece) { word_.append(piece); }
  void End() { words_.push_back(std::exchange(word_, Text())); }
  std::vector<Text> Take() && { return std::move(words_); }

 private:
  Text word_;
  std::vector<Text> words_;
};

// Keeps each word where it is in the text: a word of several pieces (quotes
// removed) is joined over its own place, which is never longer than the
// word, so writing never overtakes reading. Large files are not copied
// word by word.
class Compactor {
 public:
  explicit Compactor(Text& text) : text_(text) {}
  void Piece(TextView piece) {
    const auto at = static_cast<std::size_t>(piece.data() - text_.data());
    if (!in_word_) {
      start_ = write_ = at;
      in_word_ = true;
    } else if (at != write_) {
      Text::traits_type::move(text_.data() + write_, piece.data(), piece.size());
    }
    write_ += piece.size();
  }
  void End() {
    spans_.push_back(in_word_ ? Span{start_, write_ - start_} : Span{0, 0});
    in_word_ = false;
  }

  // The words; the longest takes the text's storage over when it fills at
  // least half of it, the others are copied out first.
  std::vector<Text> Take() && {
    std::size_t longest = 0;
    for (std::size_t i = 1; i < spans_.size(); ++i) {
      if (spans_[i].size > spans_[longest].size) longest = i;
    }
    if (spans_.empty() || spans_[longest].size * 2 < text_.capacity()) longest = spans_.size();
    std::vector<Text> words;
    words.reserve(spans_.size());
    for (std::size_t i = 0; i < spans_.size(); ++i) {
      if (i == longest) {
        words.emplace_back();
      } else {
        words.emplace_back(text_, spans_[i].start, spans_[i].size);
      }
    }
    if (longest < spans_.size()) {
      text_.resize(spans_[longest].start + spans_[longest].size);
      text_.erase(0, spans_[longest].start);
      words[longest] = std::move(text_);
    }
    return words;
  }

 private:
  struct Span {
    std::size_t start;
    std::size_t size;
  };
  Text& text_;
  bool in_word_ = false;
  std::size_t start_ = 0;  // of the current word
  std::size_t write_ = 0;  // where its next piece goes
  std::vector<Span> spans_;
};

// One file being expanded: its words and the next one to take.
struct Frame {
  std::vector<Text> words;
  // For a word that names a response file, the path text of that name when
  // it differs from the word (it held bytes that are not valid UTF-8);
  // empty otherwise, and for every word when there is none such.
  std::vector<Text> paths;
  std::size_t next = 0;
  std::string identity;
};

bool AnyResponseFileWord(const std::vector<Text>& words) {
  for (const Text& word : words) {
    if (IsResponseFileArgument(word)) return true;
  }
  return false;
}

}  // namespace

bool IsResponseFileArgument(TextView argument) {
  return argument.size() >= 2 && argument[0] == u'@';
}

std::vector<Text> SplitWords(TextView line) {
  WordList words;
  SplitLine(line, words);
  return std::move(words).Take();
}

Text DecodeResponseText(std::string_view bytes) {
  bool replaced = false;
  return Decode(ByByteOrderMark(bytes), replaced);
}

std::vector<Text> ResponseWords(Text text) {
  // Words are joined inside the text while its lines are read.
  const TextView all(text);
  Compactor words(text);
  std::size_t start = 0;
  const std::size_t size = all.size();
  for (;;) {
    const std::size_t end =
        start + scan::PassingPrefix(all.data() + start, size - start,
                                    [](auto c) { return (c != 0x0D) & (c != 0x0A); });
    const TextView line = TrimWhiteSpace(all.substr(start, end - start));
    if (!line.empty() && line.front() != u'#') SplitLine(line, words);
    if (end == size) break;
    start = end + ((all[end] == u'\r' && end + 1 < size && all[end + 1] == u'\n') ? 2 : 1);
  }
  return std::move(words).Take();
}

ResponseFileWords ReadResponseFile(const Text& path, const Text& shown_path) {
  ResponseFileWords result;
  // Files are expanded with an explicit stack, so deep nesting costs no
  // call depth; a file already on the stack would loop.
  std::vector<Frame> stack;
  std::unordered_set<std::string> open_files;  // identities of the files on the stack
  const auto open = [&](const Text& file, const Text& shown_file) -> bool {
    platform::FileContents contents = platform::ReadWholeFile(file);
    if (contents.status == platform::ReadStatus::NotFound) {
      result.error = messages::ResponseFileNotFound(shown_path);
      return false;
    }
    if (contents.status != platform::ReadStatus::Ok) {
      result.error = messages::ResponseFileUnreadable(shown_path, contents.message);
      return false;
    }
    if (!contents.identity.empty() && !open_files.insert(contents.identity).second) {
      result.error = messages::ResponseFileRefersToItself(shown_path, shown_file);
      return false;
    }
    Frame frame;
    frame.identity = std::move(contents.identity);
    const Marked marked = ByByteOrderMark(contents.bytes);
    bool replaced = false;
    Text text = Decode(marked, replaced);
    // Invalid UTF-8 in the name of a nested file is kept as the bytes it is:
    // those names are read again, as path texts, in the same places.
    const bool keep_bytes = replaced && marked.encoding == Encoding::Utf8;
    if (!keep_bytes) contents.bytes = std::string();
    frame.words = ResponseWords(std::move(text));
    if (keep_bytes && AnyResponseFileWord(frame.words)) {
      std::vector<Text> raw = ResponseWords(platform::PathFromUtf8(marked.body));
      // Invalid bytes are neither white space, quotes nor line ends, so the
      // two readings have the same words in the same order.
      if (raw.size() == frame.words.size()) {
        frame.paths.resize(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i) {
          if (IsResponseFileArgument(frame.words[i]) && raw[i] != frame.words[i]) {
            frame.paths[i] = std::move(raw[i]);
          }
        }
      }
    }
    stack.push_back(std::move(frame));
    return true;
  };

  if (!open(path, shown_path)) return result;
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.words.size()) {
      open_files.erase(top.identity);
      stack.pop_back();
      continue;
    }
    const std::size_t at = top.next++;
    Text word = std::move(top.words[at]);
    if (IsResponseFileArgument(word)) {
      const Text shown = word.substr(1);
      const bool own_path = at < top.paths.size() && !top.paths[at].empty();
      const Text nested = own_path ? top.paths[at].substr(1) : shown;
      if (!open(nested, shown)) {
        result.words.clear();
        return result;
      }
    } else {
      result.words.push_back(std::move(word));
    }
  }
  return result;
}

}  // namespace jwtmint::cli
