// Typo suggestions for a command line from the input (one argument per
// line), against a plain reading of the rule: per option the nearest alias
// (longest common prefix, then alias order, among equals), kept when at most
// three edits away, then only those at the smallest distance, ordered by
// common prefix and option order. The edit distance itself is checked too.
#include "cli/typo.hpp"

#include <algorithm>
#include <optional>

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

// The suggestions by that reading; an argument marked secret shows as "***",
// and the one read right after an argument whose suggestions name the key
// must be marked so.
Text Reference(const jwtmint::cli::Command& command,
               const jwtmint::cli::ParsedCommandLine& parsed) {
  struct Pick {
    const Text* alias;
    std::size_t distance;
    std::size_t prefix;
  };
  Text out;
  for (std::size_t i = 0; i < parsed.unmatched.size(); ++i) {
    const Text& u = parsed.unmatched[i];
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
    const Text shown = parsed.IsSecretUnmatched(i) ? Text(u"***") : u;
    out += u"'" + shown + u"' was not matched. Did you mean one of the following?" + eol;
    bool names_key = false;
    for (const Pick& pick : picks) {
      if (pick.distance != picks.front().distance) continue;
      out += *pick.alias + eol;
      names_key = names_key || *pick.alias == u"--key" || *pick.alias == u"-k";
    }
    if (names_key && jwtmint::cli::IsMarked(parsed.after_unmatched, i + 1)) {
      FUZZ_CHECK(parsed.IsSecretUnmatched(i + 1));
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace jwtmint::cli;
  static const Command command = fuzz::TokenCommand();
  ParsedCommandLine parsed = ReadArguments(command, fuzz::Arguments(fuzz::Bytes(data, size)));
  SuggestForUnmatched(command, parsed);
  if (!parsed.help_read) Validate(command, parsed);
  FUZZ_CHECK(TypoSuggestions(parsed) == Reference(command, parsed));
  for (const Text& u : parsed.unmatched) {
    FUZZ_CHECK(EditDistance(u, u"--expiry") == fuzz::Distance(u, u"--expiry"));
    FUZZ_CHECK(EditDistance(u"-?", u) == fuzz::Distance(u"-?", u));
  }
  return 0;
}
