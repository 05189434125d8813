// Writes the tests' fixed help text for an unlimited width, with LF line
// ends, for checks that are no C++ (tests/valgrind-runs).
#include <iostream>

#include "tests/help_texts.hpp"

int main() {
  std::cout << jwtmint::test_texts::UnlimitedHelp("\n");
  return std::cout.flush() ? 0 : 1;
}
