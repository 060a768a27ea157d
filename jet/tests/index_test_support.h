// Checks shared by the index tests: every row of a file is found through each index of
// its table, by the key its values give.
#pragma once

#include <string>

namespace jet::testing {

// Every row of every user table is found through each of its indexes (gtest failures).
void ExpectLookupsFindEveryRow(const std::string& path);

}  // namespace jet::testing
