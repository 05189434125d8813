// Typo suggestions for a command line from the input (one argument per
// line), against a plain reading of the rule: per option the nearest alias
// (longest common prefix, then alias order, among equals), kept when at most
// three edits away, then only those at the smallest distance, ordered by
// common prefix and option order. The edit distance itself is checked too.
#include <algorithm>
#include <optional>

#include "cli/directives.hpp"
#include "cli/reader.hpp"
#include "cli/validate.hpp"
#include "support.hpp"

namespace {

using fuzz::Text;
using fuzz::TextView;

std::size_t CommonPrefix(TextView a, TextView b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

Text Reference(const jwtmint::cli::Command& command, const std::vector<Text>& unmatched) {
  struct Pick {
    const Text* alias;
    std::size_t distance;
    std::size_t prefix;
  };
  Text out;
  for (const Text& u : unmatched) {
    std::vector<Pick> picks;
    for (const auto& option : command.Options()) {
      std::optional<Pick> best;
      for (const Text& alias : option.Aliases()) {
        const Pick pick{&alias, fuzz::Distance(alias, u), CommonPrefix(alias, u)};
        if (!best || pick.distance < best->distance ||
            (pick.distance == best->distance && pick.prefix > best->prefix)) {
          best = pick;
        }
      }
      if (best && best->distance <= 3) picks.push_back(*best);
    }
    std::stable_sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) {
      return a.distance != b.distance ? a.distance < b.distance : a.prefix > b.prefix;
    });
    if (picks.empty()) continue;
    const Text eol(jwtmint::platform::kLineEnd);
    out += u"'" + u + u"' was not matched. Did you mean one of the following?" + eol;
    for (const Pick& pick : picks) {
      if (pick.distance == picks.front().distance) out += *pick.alias + eol;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace jwtmint::cli;
  static const Command command = fuzz::TokenCommand();
  ParsedCommandLine parsed = ReadArguments(command, fuzz::Arguments(fuzz::Bytes(data, size)));
  if (!parsed.help_read) Validate(command, parsed);
  FUZZ_CHECK(TypoSuggestions(command, parsed) == Reference(command, parsed.unmatched));
  for (const Text& u : parsed.unmatched) {
    FUZZ_CHECK(EditDistance(u, u"--expiry") == fuzz::Distance(u, u"--expiry"));
    FUZZ_CHECK(EditDistance(u"-?", u) == fuzz::Distance(u"-?", u));
  }
  return 0;
}
