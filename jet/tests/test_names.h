// Names of parameterised test cases that say what each case is: a case's own words, every
// character a test name may not hold turned into '_'. Test lists, ctest and failure
// reports then show "Delivery" or "overflowTestV2000", not the parameter's bytes.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace jet::testing {

inline std::string TestCaseName(std::string_view words) {
  std::string name(words);
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

}  // namespace jet::testing
