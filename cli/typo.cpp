#include "cli/typo.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "cli/messages.hpp"
#include "platform/console.hpp"

namespace jwtmint::cli {
namespace {

// Suggestions farther than this from the argument are not shown.
constexpr std::size_t kMaxDistance = 3;

std::size_t CommonPrefixLength(TextView a, TextView b) {
  const auto [end_a, end_b] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<std::size_t>(end_a - a.begin());
}

struct Representative {
  const Text* alias = nullptr;
  std::size_t distance = 0;
  std::size_t prefix = 0;
  bool secret = false;  // an alias of a secret option that takes a value
};

// The option's alias nearest to the argument: smallest distance, then
// longest common prefix, then the first in alias order.
Representative Nearest(const Option& option, TextView argument) {
  Representative best;
  for (const Text& alias : option.Aliases()) {
    const Representative candidate{&alias, BoundedEditDistance(alias, argument, kMaxDistance),
                                   CommonPrefixLength(alias, argument),
                                   option.IsSecret() && option.TakesValue()};
    if (best.alias == nullptr || candidate.distance < best.distance ||
        (candidate.distance == best.distance && candidate.prefix > best.prefix)) {
      best = candidate;
    }
  }
  return best;
}

}  // namespace

std::size_t BoundedEditDistance(TextView a, TextView b, std::size_t limit) {
  if (a.size() < b.size()) std::swap(a, b);  // rows run over the shorter text
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  limit = std::min(limit, n);  // no distance exceeds the longer length
  if (n - m > limit) return limit + 1;
  const std::size_t far = limit + 1;  // any distance above the limit
  // Two rows of m + 1 cells, on the stack for short texts such as aliases.
  constexpr std::size_t kShort = 32;
  std::array<std::size_t, 2 * kShort> short_rows;
  std::vector<std::size_t> long_rows;
  std::size_t* previous = short_rows.data();
  if (m + 1 > kShort) {
    long_rows.resize(2 * (m + 1));
    previous = long_rows.data();
  }
  std::size_t* current = previous + m + 1;
  std::fill(previous, current + m + 1, far);
  for (std::size_t j = 0; j <= std::min(m, limit); ++j) previous[j] = j;
  // Row i holds the distances of a's first i units to b's prefixes; only the
  // band |i - j| <= limit can stay within the limit.
  for (std::size_t i = 1; i <= n; ++i) {
    const std::size_t low = i > limit ? i - limit : 1;
    const std::size_t high = std::min(m, i + limit);
    current[low - 1] = low == 1 ? std::min(i, far) : far;
    std::size_t row_best = current[low - 1];
    for (std::size_t j = low; j <= high; ++j) {
      const std::size_t substitute = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      const std::size_t cell = std::min({substitute, previous[j] + 1, current[j - 1] + 1, far});
      current[j] = cell;
      row_best = std::min(row_best, cell);
    }
    if (high < m) current[high + 1] = far;  // the next row's band reaches one further
    if (row_best == far) return far;
    std::swap(previous, current);
  }
  return previous[m];
}

std::size_t EditDistance(TextView a, TextView b) {
  return BoundedEditDistance(a, b, std::max(a.size(), b.size()));
}

void SuggestForUnmatched(const Command& command, ParsedCommandLine& parsed) {
  SuggestionList& list = parsed.suggestions;
  list = {};
  list.ends.reserve(parsed.unmatched.size());
  std::vector<Representative> kept;
  for (std::size_t i = 0; i < parsed.unmatched.size(); ++i) {
    kept.clear();
    for (const Option& option : command.Options()) {
      const Representative nearest = Nearest(option, parsed.unmatched[i]);
      if (nearest.distance <= kMaxDistance) kept.push_back(nearest);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto& x, const auto& y) {
      return x.distance != y.distance ? x.distance < y.distance : x.prefix > y.prefix;
    });
    bool names_secret = false;
    for (const auto& representative : kept) {
      if (representative.distance != kept.front().distance) break;
      list.aliases.push_back(representative.alias);
      names_secret = names_secret || representative.secret;
    }
    list.ends.push_back(list.aliases.size());
    // The user may have misspelt the secret option: the next word is its value.
    if (names_secret && IsMarked(parsed.after_unmatched, i + 1)) {
      Mark(parsed.secret_unmatched, i + 1);
    }
  }
}

Text TypoSuggestions(const ParsedCommandLine& parsed) {
  const SuggestionList& list = parsed.suggestions;
  Text out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < list.ends.size(); ++i) {
    const std::size_t end = list.ends[i];
    if (start == end) continue;
    out += messages::NotMatched(Shown(parsed.unmatched[i], parsed.IsSecretUnmatched(i)));
    out += platform::kLineEnd;
    for (; start < end; ++start) {
      out += *list.aliases[start];
      out += platform::kLineEnd;
    }
  }
  return out;
}

}  // namespace jwtmint::cli
