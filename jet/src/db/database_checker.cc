// CheckDatabase: the file as a whole (size, header, global usage map, catalog), then
// each table in catalog order through TableChecker, all under one shared lock so that a
// save of another program is seen wholly or not at all.
#include <set>

#include "catalog.h"
#include "database_header_reader.h"
#include "read_section.h"
#include "file_page_source.h"
#include "format.h"
#include "jet/check.h"
#include "page_error.h"
#include "table_checker.h"
#include "table_def_reader.h"
#include "usage_map_reader.h"

namespace jet {

Result<std::vector<std::string>> CheckDatabase(const std::string& path, FileSystem* fs) {
  FileLockState locks(fs, path);
  ReadSection reading(fs, path, locks);
  JET_RETURN_IF_ERROR(reading.status());
  JET_ASSIGN_OR_RETURN(auto src, FilePageSource::Open(fs, path));
  JET_RETURN_IF_ERROR(ReadDatabaseHeader(*src).status());

  std::vector<std::string> problems;
  auto report = [&](const std::string& line) { problems.push_back(line); };
  if (src->trailingBytes() != 0) {
    report("file size is not a whole number of pages (" + std::to_string(src->trailingBytes()) +
           " bytes after page " + std::to_string(src->PageCount() - 1) + "): truncated or damaged");
  }
  std::set<uint32_t> freePages;
  std::map<uint32_t, std::string> claimed;
  TableChecker checker(*src, freePages, claimed, report);
  auto global = ReadUsageMap(*src, fmt::kGlobalUsageMapPage << 8);
  if (global.ok()) {
    freePages.insert(global->pages.begin(), global->pages.end());
  } else {
    report(PageWhere(*src, fmt::kGlobalUsageMapPage).substr(path.size() + 2) +
           ": the global usage map cannot be read");
  }
  auto catalog = ReadCatalog(*src);
  if (!catalog.ok()) {
    report(catalog.status().message().substr(path.size() + 2));
    return problems;
  }
  for (const auto& table : *catalog) {
    auto def = ReadTableDef(*src, table.tdefPage, table.name);
    if (!def.ok()) {
      report(def.status().message().substr(path.size() + 2));
      continue;
    }
    checker.Check(*def);
  }
  return problems;
}

}  // namespace jet
