/*
 * Keeps the command line in one function-local static that is never without an element 0, so that
 * front() and begin() + 1 stay valid.
 */
#include "platform/process.hpp"

namespace jwtmint::platform {
namespace {

std::vector<Text>& Record() {
  static std::vector<Text> record{Text()};
  return record;
}

}  // namespace

void RecordCommandLine(std::vector<Text> elements) {
  if (elements.empty()) elements.emplace_back();
  Record() = std::move(elements);
}

const Text& CommandLineElement0() { return Record().front(); }

std::vector<Text> CommandLineArguments() {
  const auto& record = Record();
  return {record.begin() + 1, record.end()};
}

}  // namespace jwtmint::platform
