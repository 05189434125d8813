// The process entry: runs Program::Main and ends with its exit code. A
// failure that leaves Main ends the process with the fatal-failure report.
#include <exception>

#include "app/program.hpp"
#include "platform/console.hpp"
#include "platform/failure.hpp"
#include "platform/process.hpp"

namespace {

// The exit status after the fatal-failure report.
constexpr int kFatalStatus = 70;

[[noreturn]] void FatalFailure(jwtmint::TextView description) {
  try {
    jwtmint::platform::SystemConsole().WriteLine(
        jwtmint::platform::Stream::Err,
        jwtmint::Text(u"Unhandled Exception: ") + jwtmint::Text(description));
  } catch (...) {
    // Standard error cannot take the report; the status still tells.
  }
  jwtmint::platform::ExitNow(kFatalStatus);
}

}  // namespace

int main(int argc, char** argv) {
  jwtmint::platform::StartProcess(argc, argv);
  try {
    return jwtmint::app::Program::Main(jwtmint::platform::CommandLineArguments(),
                                       jwtmint::platform::CommandLineArgumentPaths());
  } catch (const std::exception& failure) {
    FatalFailure(jwtmint::DescribeFailure(failure));
  } catch (...) {
    FatalFailure(u"unknown failure");
  }
}
