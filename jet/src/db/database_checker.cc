// CheckDatabase: the file as a whole (size, header, global usage map, catalog), then
// each table in catalog order through TableChecker, all under one shared lock so that a
// save of another program is seen wholly or not at all. Last, every page the global map
// keeps in use must have an owner.
#include <algorithm>
#include <map>
#include <set>

#include "io/out_of_memory.h"
#include "format/byte_reader.h"
#include "table/catalog.h"
#include "page/database_header_reader.h"
#include "db/read_section.h"
#include "io/file_page_source.h"
#include "format/format.h"
#include "db/database_checker.h"
#include "jet/check.h"
#include "io/page_error.h"
#include "db/table_checker.h"
#include "page/table_def_reader.h"
#include "page/usage_map_reader.h"

namespace jet {
namespace {

// Pages Access leaves in use though nothing reaches them any more, until the file is
// compacted: blank pages it grew the file by ahead of need, long-value pages no live row
// reaches (one Access-made sample keeps some 660, from rows and objects since replaced) and
// table definition pages no catalog entry names. Anything else unreached is damage.
bool LeftBehindByAccess(PageSource& src, uint32_t number) {
  Page page;
  if (!src.ReadPage(number, page).ok()) return false;
  if (std::all_of(page.begin(), page.end(), [](uint8_t b) { return b == 0; })) return true;
  if (ByteReader(page).U32(fmt::kDataOwner) == fmt::kLvalOwner) return true;
  return page[fmt::kPageType] == fmt::kPageTdef;
}

// What the global map leaves to the next writer: pages marked free, and pages of the file
// it does not describe. A writer that moved an inline window on (Jackcess does, in its own
// files) leaves the pages before the window undescribed; writers that only append never go
// back there, so those are not counted.
std::map<uint32_t, std::string> GivenAway(const UsageMap& global, uint32_t pageCount) {
  std::map<uint32_t, std::string> out;
  for (uint32_t page : global.pages) out[page] = "marked free in the global usage map";
  for (uint32_t page = 0; page < pageCount; ++page) {
    bool leftBehind = !global.reference && page < global.windowStart;
    if (!leftBehind && !global.Describes(page)) {
      out[page] = "outside the global usage map, which other writers take as free";
    }
  }
  return out;
}

Result<std::vector<std::string>> CheckFile(const std::string& given, FileSystem* fs);

}  // namespace

Result<std::vector<std::string>> CheckDatabase(const std::string& given, FileSystem* fs) {
  return CatchOutOfMemory([&] { return CheckFile(given, fs); });
}

namespace {

Result<std::vector<std::string>> CheckFile(const std::string& given, FileSystem* fs) {
  JET_ASSIGN_OR_RETURN(const std::string path, fs->RealPath(given));  // its journal, its lock
  FileLockState locks(fs, path);
  ReadSection reading(fs, path, locks);
  JET_RETURN_IF_ERROR(reading.status());
  return CheckLockedDatabase(fs, path);
}

}  // namespace

Result<std::vector<std::string>> CheckLockedDatabase(FileSystem* fs, const std::string& path) {
  JET_ASSIGN_OR_RETURN(auto src, FilePageSource::Open(fs, path));
  JET_RETURN_IF_ERROR(ReadDatabaseHeader(*src).status());

  std::vector<std::string> problems;
  auto report = [&](const std::string& line) { problems.push_back(line); };
  if (src->trailingBytes() != 0) {
    report("file size is not a whole number of pages (" + std::to_string(src->trailingBytes()) +
           " bytes after page " + std::to_string(src->PageCount() - 1) + "): truncated or damaged");
  }
  std::map<uint32_t, std::string> givenAway;
  std::map<uint32_t, std::string> claimed;
  TableChecker checker(*src, givenAway, claimed, report);
  auto global = ReadUsageMap(*src, fmt::kGlobalUsageMapPage << 8);
  if (global.ok()) {
    givenAway = GivenAway(*global, src->PageCount());
    checker.Claim(0, "the database header");
    checker.Claim(fmt::kGlobalUsageMapPage, "the global usage map");
    for (uint32_t page : global->bitmapPages) {
      if (page != 0 && page < src->PageCount()) checker.Claim(page, "the global usage map");
    }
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
  if (!global.ok()) return problems;  // which pages are free is not known
  for (uint32_t page = 0; page < src->PageCount(); ++page) {
    if (checker.used().count(page) || givenAway.count(page)) continue;
    // A page the map does not describe counts as free (a page freed there stays so), such
    // as the pages before an inline window another writer moved on.
    if (!global->Describes(page)) continue;
    if (LeftBehindByAccess(*src, page)) continue;
    report(PageWhere(*src, page).substr(path.size() + 2) + ": owned by nothing");
  }
  return problems;
}

}  // namespace jet
