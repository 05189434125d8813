#include "cli/help.hpp"

#include <algorithm>
#include <cstddef>

namespace jwtmint::cli {
namespace {

// A wrapping width below one character would never consume text; such
// widths (windows narrower than six columns) wrap at one character.
std::size_t WrapWidth(Width width) {
  return width < 1 ? std::size_t{1} : static_cast<std::size_t>(width);
}

// Appends the lines of one piece that holds no line break.
void WrapPiece(TextView piece, std::size_t width, std::vector<Text>& lines) {
  if (piece.size() <= width) {
    lines.emplace_back(piece);
    return;
  }
  // last_space[i]: one past the last white-space character in piece[0, i],
  // or 0 when there is none; so each line is found in constant time.
  std::vector<std::size_t> last_space(piece.size());
  std::size_t seen = 0;
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (IsWhiteSpace(piece[i])) seen = i + 1;
    last_space[i] = seen;
  }
  std::size_t start = 0;
  while (start < piece.size()) {
    const std::size_t left = piece.size() - start;
    if (left < width) {
      lines.emplace_back(piece.substr(start));
      break;
    }
    std::size_t end = last_space[start + width - 1];
    if (end <= start) end = start + width;
    lines.emplace_back(piece.substr(start, end - start));
    start = end;
  }
}

struct SplitAlias {
  TextView prefix;
  TextView body;
};

SplitAlias Split(TextView alias) {
  std::size_t length = 0;
  if (alias.starts_with(u"/")) {
    length = 1;
  } else if (alias.starts_with(u"--")) {
    length = 2;
  } else if (alias.starts_with(u"-")) {
    length = 1;
  }
  return {alias.substr(0, length), alias.substr(length)};
}

// "-s, --sub <sub> (REQUIRED)": the aliases sorted by prefix and body, one
// per body, then the value label and the required mark.
Text FirstColumn(const Option& option) {
  std::vector<SplitAlias> aliases;
  for (const auto& alias : option.Aliases()) aliases.push_back(Split(alias));
  std::stable_sort(aliases.begin(), aliases.end(), [](const SplitAlias& a, const SplitAlias& b) {
    const int by_prefix = CompareIgnoringAsciiCase(a.prefix, b.prefix);
    if (by_prefix != 0) return by_prefix < 0;
    return CompareIgnoringAsciiCase(a.body, b.body) < 0;
  });
  Text column;
  std::vector<TextView> shown;
  for (const auto& alias : aliases) {
    if (std::find(shown.begin(), shown.end(), alias.body) != shown.end()) continue;
    shown.push_back(alias.body);
    if (!column.empty()) column += u", ";
    column += alias.prefix;
    column += alias.body;
  }
  if (option.TakesValue()) column += u" <" + option.Name() + u">";
  if (option.Required()) column += u" (REQUIRED)";
  return column;
}

// The description and the default-value note, trimmed.
Text SecondColumn(const Option& option) {
  Text column = option.Description();
  if (const auto& value = option.Default()) {
    column += u" [default: " + ValueText(*value) + u"]";
  }
  return Text(TrimWhiteSpace(column));
}

Width Length(const Text& text) { return static_cast<Width>(text.size()); }

void AppendLine(Text& out, TextView line) {
  out += line;
  out += platform::kLineEnd;
}

// A section's heading and its wrapped text, each line indented by two
// blanks, then an empty line.
void AppendSection(Text& out, TextView heading, TextView text, Width width) {
  AppendLine(out, heading);
  for (const auto& line : Wrap(text, width - 2)) AppendLine(out, u"  " + line);
  AppendLine(out, u"");
}

void AppendOptions(Text& out, const Command& command, Width width) {
  const std::vector<HelpRow> rows = HelpRows(command);
  const ColumnWidths widths = ComputeColumnWidths(rows, width);
  AppendLine(out, u"Options:");
  for (const auto& row : rows) {
    for (const auto& line : RowLines(row, widths)) AppendLine(out, line);
  }
  AppendLine(out, u"");
}

}  // namespace

std::vector<Text> Wrap(TextView text, Width width) {
  std::vector<Text> lines;
  if (IsBlank(text)) return lines;
  const std::size_t w = WrapWidth(width);
  std::size_t start = 0;
  while (true) {
    const std::size_t feed = text.find(u'\n', start);
    if (feed == TextView::npos) {
      WrapPiece(text.substr(start), w, lines);
      break;
    }
    std::size_t end = feed;
    if (end > start && text[end - 1] == u'\r') --end;
    WrapPiece(text.substr(start, end - start), w, lines);
    start = feed + 1;
  }
  return lines;
}

std::vector<HelpRow> HelpRows(const Command& command) {
  std::vector<HelpRow> rows;
  rows.reserve(command.Options().size());
  for (const auto& option : command.Options()) {
    rows.push_back({FirstColumn(option), SecondColumn(option)});
  }
  return rows;
}

ColumnWidths ComputeColumnWidths(const std::vector<HelpRow>& rows, Width width) {
  ColumnWidths widths;
  for (const auto& row : rows) {
    widths.first = std::max(widths.first, Length(row.first));
    widths.second = std::max(widths.second, Length(row.second));
  }
  if (widths.first + widths.second + 4 <= width) return widths;
  const Width half = width / 2 - 2;
  if (widths.first > half) {
    widths.first = 0;
    for (const auto& row : rows) {
      for (const auto& line : Wrap(row.first, half)) {
        widths.first = std::max(widths.first, Length(line));
      }
    }
  }
  widths.second = width - widths.first - 4;
  return widths;
}

std::vector<Text> RowLines(const HelpRow& row, const ColumnWidths& widths) {
  const auto first = Wrap(row.first, widths.first);
  const auto second = Wrap(row.second, widths.second);
  const auto column_end = static_cast<std::size_t>(std::max<Width>(widths.first, 0));
  std::vector<Text> lines;
  for (std::size_t i = 0; i < std::max(first.size(), second.size()); ++i) {
    Text line = u"  ";
    if (i < first.size()) line += first[i];
    if (i < second.size() && !IsBlank(second[i])) {
      const std::size_t used = line.size() - 2;
      if (used < column_end) line.append(column_end - used, u' ');
      line += u"  ";
      line += second[i];
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

Text HelpText(const Command& command, Width width) {
  const Width w = width <= 0 ? kUnlimitedWidth : std::min(width, kUnlimitedWidth);
  Text out;
  AppendSection(out, u"Description:", command.Description(), w);
  AppendSection(out, u"Usage:", command.Name() + u" [options]", w);
  AppendOptions(out, command, w);
  AppendLine(out, u"");
  return out;
}

void WriteHelp(platform::Console& console, const Command& command) {
  // Help is written at most once in a run, so the width is read here.
  const Width width = console.IsOutputRedirected() ? kUnlimitedWidth : console.WindowWidth();
  console.Write(platform::Stream::Out, HelpText(command, width));
}

}  // namespace jwtmint::cli
