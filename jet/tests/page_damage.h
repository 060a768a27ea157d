// Test helper: damage of the kind a crashed or faulty writer of another program leaves,
// made through the engine's own pager on a file no one else has open.
#pragma once

#include <cstdint>
#include <string>

#include "jet/file_system.h"

namespace jet::testing {

enum class PageDamage {
  kLeftOutOfOwnedMap,  // a data page of the table no longer marked in its owned-pages map
  kMarkedFree,         // a data page of the table marked free in page 1's global map
};

// Does `damage` to the `nth` data page the table's owned map lists and returns that page;
// 0 (and a test failure) when it could not.
uint32_t DamageDataPage(FileSystem* fs, const std::string& path, const std::string& table,
                        PageDamage damage, size_t nth = 0);

}  // namespace jet::testing
