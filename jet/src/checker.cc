/*
 * Succeeds with an empty problem list for every path, touching neither argument.
 */
#include "jet/check.h"

namespace jet {
Result<std::vector<std::string>> CheckDatabase(const std::string& path, FileSystem* fs) {
  return std::vector<std::string>{};
}
}  // namespace jet
