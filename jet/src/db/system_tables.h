// The four system tables Jet itself creates in a new file (MSysObjects, MSysACEs,
// MSysQueries, MSysRelationships), defined and placed as Jet places them: definitions on
// pages 2 to 5, their usage maps on page 6, index leaves on 7 to 13, rows on 14 and 15.
#pragma once

#include <cstdint>
#include <vector>

#include "index/index_leaf_builder.h"
#include "db/new_file_pages.h"
#include "page/table_def.h"

namespace jet {

enum SystemPage : uint32_t {
  kCatalogPage = 2,
  kAcesPage = 3,
  kQueriesPage = 4,
  kRelationsPage = 5,
  kSystemMapsPage = 6,
  kCatalogNameLeaf = 7,
  kCatalogIdLeaf = 8,
  kAcesLeaf = 9,
  kQueriesLeaf = 10,
  kRelationsLeaf = 11,  // 11, 12, 13
  kCatalogData = 14,
  kAcesData = 15,
  kFirstUserPage = 16,
};

struct SystemTables {
  TableDef catalog;    // MSysObjects
  TableDef aces;       // MSysACEs
  TableDef queries;    // MSysQueries
  TableDef relations;  // MSysRelationships
};

// The entries of the system indexes that hold rows, gathered as the rows are written.
struct SystemIndexEntries {
  std::vector<IndexEntry> catalogByParentAndName;
  std::vector<IndexEntry> catalogById;
  std::vector<IndexEntry> acesByObject;
};

// Defines the four tables and writes their usage maps (their definitions come last).
Result<SystemTables> PlaceSystemTables(NewFilePages& file);

// Writes the index leaves, then the four definitions with their row and unique-entry counts.
Status WriteSystemTables(NewFilePages& file, const SystemTables& system,
                         const SystemIndexEntries& entries);

}  // namespace jet
