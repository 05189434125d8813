/*
 * Prints a caught exception as an error line, using the UTF-16 message of a Failure and converting
 * what() from UTF-8 otherwise.
 */
#include "app/failure_report.hpp"

#include "platform/failure.hpp"

namespace jwtmint::app {

void ReportFailure(platform::Console& console, const std::exception& failure) {
  console.SetRed();
  const auto* own = dynamic_cast<const Failure*>(&failure);
  const Text message = own != nullptr ? own->Message() : FromUtf8(failure.what());
  console.WriteLine(platform::Stream::Err, u"Error: " + message);
  console.ResetColor();
}

}  // namespace jwtmint::app
