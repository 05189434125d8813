#include "platform/failure.hpp"

#include <new>
#include <utility>

namespace jwtmint {

Text ComposeMessage(TextView text, const std::optional<Text>& parameter) {
  Text message(text);
  if (parameter && !parameter->empty()) {
    message += u" (Parameter '";
    message += *parameter;
    message += u"')";
  }
  return message;
}

// Members initialise in declaration order, so what_ reads the finished message_ and not the
// moved-from argument.
Failure::Failure(Text text) : message_(std::move(text)), what_(ToUtf8(message_)) {}

Failure::Failure(TextView text, const std::optional<Text>& parameter)
    : message_(ComposeMessage(text, parameter)), what_(ToUtf8(message_)) {}

ArgumentFailure::ArgumentFailure(Text text, std::optional<Text> parameter)
    : Failure(text, parameter) {}

Text DescribeFailure(const std::exception& failure) {
  if (const auto* own = dynamic_cast<const Failure*>(&failure)) {
    return FromAscii(own->Kind()) + u": " + own->Message();
  }
  if (dynamic_cast<const std::bad_alloc*>(&failure)) {
    return u"std::bad_alloc: Out of memory.";
  }
  return u"std::exception: " + FromUtf8(failure.what());
}

}  // namespace jwtmint
