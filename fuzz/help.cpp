// The help layout at any width from 1 to 300, for the program's options and
// for a command and an extra option whose descriptions come from the input:
// every line ends with the line end, from a width of 6 on no line but a heading is
// wider than the width, and the description section holds the description
// unchanged.
#include "cli/help.hpp"

#include "support.hpp"

namespace {

using fuzz::Text;
using fuzz::TextView;

const TextView kEol = jwtmint::platform::kLineEnd;

// Lines without their line ends; the text must end with one.
std::vector<TextView> Lines(TextView text) {
  std::vector<TextView> lines;
  while (!text.empty()) {
    const std::size_t end = text.find(kEol);
    FUZZ_CHECK(end != TextView::npos);
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + kEol.size());
  }
  return lines;
}

// The text's pieces between line breaks (CR LF, or LF), joined.
Text WithoutBreaks(TextView text) {
  Text joined;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    if (text[i] == u'\n') continue;
    joined += text[i];
  }
  return joined;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace jwtmint::cli;
  static const Command program = fuzz::TokenCommand();
  if (size < 2) return 0;
  const long width = 1 + (data[0] | (data[1] << 8)) % 300;
  const auto pieces = fuzz::Split(fuzz::Bytes(data + 2, size - 2), '\0');
  const Text description = jwtmint::FromUtf8(pieces[0]);

  Command command(u"jwtmint", description);
  for (const Option& option : program.Options()) {
    if (option.Role() == OptionRole::Plain) command.Add(option);
  }
  if (pieces.size() > 1) {
    Option extra(u"--extra", jwtmint::FromUtf8(pieces[1]), ValueKind::Text);
    if (pieces.size() > 2) extra.SetDefault(jwtmint::FromUtf8(pieces[2]));
    command.Add(std::move(extra));
  }
  AddDefaultOptions(command);

  const Text help = HelpText(command, width);
  const Text eol(kEol);
  FUZZ_CHECK(help.starts_with(u"Description:" + eol));
  FUZZ_CHECK(help.ends_with(eol + eol + eol));
  // Every line feed belongs to a line end.
  for (std::size_t i = 0; i < help.size(); ++i) {
    if (help[i] == u'\n') {
      FUZZ_CHECK(i + 1 >= kEol.size() &&
                 TextView(help).substr(i + 1 - kEol.size(), kEol.size()) == kEol);
    }
  }
  const std::vector<TextView> lines = Lines(help);
  if (width < 6) return 0;
  for (const TextView line : lines) {
    const bool heading = line == u"Description:" || line == u"Usage:" || line == u"Options:";
    FUZZ_CHECK(heading || line.size() <= static_cast<std::size_t>(width));
  }

  // The description section: its lines, each after two blanks, up to the
  // first empty line.
  Text shown;
  std::size_t i = 1;
  for (; i < lines.size() && !lines[i].empty(); ++i) {
    FUZZ_CHECK(lines[i].starts_with(u"  "));
    shown += lines[i].substr(2);
  }
  FUZZ_CHECK(i + 1 < lines.size() && lines[i + 1] == u"Usage:");
  FUZZ_CHECK(shown == (jwtmint::IsBlank(description) ? Text() : WithoutBreaks(description)));
  return 0;
}
