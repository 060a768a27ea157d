/*
 * Finds a folder entry by name in any letter case: an lstat of the exact spelling may settle it,
 * otherwise the folder is scanned, and one that cannot be opened gives "".
 */
#include "folder_names.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace pgsql {

std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
  const std::string exact = folder + "/" + name;
  struct stat info;
  if (lstat(exact.c_str(), &info) == 0) return exact;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return {};
  std::string found;
  while (const dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = folder + "/" + entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace pgsql
