#include "platform/process.hpp"

namespace jwtmint::platform {
namespace {

struct CommandLine {
  std::vector<Text> elements{Text()};
  std::vector<Text> paths{Text()};
};

CommandLine& Record() {
  static CommandLine record;
  return record;
}

}  // namespace

void RecordCommandLine(std::vector<Text> elements, std::vector<Text> paths) {
  if (elements.empty()) elements.emplace_back();
  if (paths.size() != elements.size()) paths = elements;
  Record() = {std::move(elements), std::move(paths)};
}

const Text& CommandLineElement0() { return Record().elements.front(); }

const Text& CommandLineElement0Path() { return Record().paths.front(); }

std::vector<Text> CommandLineArguments() {
  const auto& elements = Record().elements;
  return {elements.begin() + 1, elements.end()};
}

std::vector<Text> CommandLineArgumentPaths() {
  const auto& paths = Record().paths;
  return {paths.begin() + 1, paths.end()};
}

}  // namespace jwtmint::platform
