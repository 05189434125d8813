#include "cli/validate.hpp"

namespace jwtmint::cli {

void Validate(const Command& command, ParsedCommandLine& parsed) {
  for (std::size_t i = 0; i < command.Options().size(); ++i) {
    const Option& option = command.Options()[i];
    if (option.Required() && parsed.EntryOf(i) == nullptr) {
      parsed.errors.push_back(
          {u"Option '" + option.Aliases().front() + u"' is required.", ErrorItem::Command, 0});
    }
  }
  for (const Text& argument : parsed.unmatched) {
    parsed.errors.push_back(
        {u"Unrecognized command or argument '" + argument + u"'.", ErrorItem::Command, 0});
  }
}

}  // namespace jwtmint::cli
