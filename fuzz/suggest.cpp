// The "suggest" directive: a position (none, a number, or any text) and a
// command line from the input. Completions must be whole aliases of the
// command, each at most once, every line ended with the line end; a position that
// does not convert raises the conversion failures only.
#include "cli/suggest.hpp"

#include <set>

#include "cli/reader.hpp"
#include "cli/validate.hpp"
#include "platform/failure.hpp"
#include "support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace jwtmint::cli;
  using fuzz::Text;
  static const Command command = fuzz::TokenCommand();
  if (size < 3) return 0;
  Text directive = u"[suggest]";
  std::string_view rest = fuzz::Bytes(data + 3, size - 3);
  switch (data[0] % 4) {
    case 0:
      break;
    case 1:
    case 2:
      directive =
          u"[suggest:" + jwtmint::ToText(static_cast<std::int16_t>(data[1] | data[2] << 8)) + u"]";
      break;
    default: {
      const std::size_t end = std::min<std::size_t>(rest.find('\n'), rest.size());
      directive = u"[suggest:" + jwtmint::FromUtf8(rest.substr(0, end)) + u"]";
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
  }
  std::vector<Text> arguments = fuzz::Arguments(rest);
  arguments.insert(arguments.begin(), directive);
  ParsedCommandLine parsed = ReadArguments(command, arguments);
  if (!parsed.help_read) Validate(command, parsed);

  Text completions;
  try {
    completions = Completions(command, parsed, u"jwtmint");
  } catch (const jwtmint::FormatFailure&) {
    return 0;
  } catch (const jwtmint::OverflowFailure&) {
    return 0;
  }
  const fuzz::TextView eol = jwtmint::platform::kLineEnd;
  FUZZ_CHECK(completions.ends_with(eol));
  if (completions == eol) return 0;
  std::set<Text> aliases;
  for (const Option& option : command.Options()) {
    aliases.insert(option.Aliases().begin(), option.Aliases().end());
  }
  std::set<Text> seen;
  fuzz::TextView rest_of_list = completions;
  while (!rest_of_list.empty()) {
    const std::size_t end = rest_of_list.find(eol);
    const Text line(rest_of_list.substr(0, end));
    FUZZ_CHECK(aliases.count(line) == 1);
    FUZZ_CHECK(seen.insert(line).second);
    rest_of_list.remove_prefix(end + eol.size());
  }
  return 0;
}
