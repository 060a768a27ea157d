// Page plan of a new file (user tables start at page 16):
//   0 header  1 global map  2-5 system TDEFs  6 system usage maps  7-13 system index leaves
//   14 catalog rows  15 permission rows  16.. user TDEFs, their usage-map pages and index
//   root leaves
#include "db/new_database_builder.h"

#include "page/data_page_writer.h"
#include "page/database_header_writer.h"
#include "format/format.h"
#include "index/index_leaf_builder.h"
#include "db/new_file_pages.h"
#include "db/system_rows.h"
#include "db/system_tables.h"
#include "page/table_def_writer.h"
#include "db/user_table_def.h"

namespace jet {
namespace {

// Definitions from page 16 on, each on as many pages as it needs.
Result<std::vector<TableDef>> DefineUserTables(NewFilePages& file,
                                               const std::vector<TableSchema>& tables,
                                               std::vector<std::vector<uint32_t>>& tdefPages) {
  std::vector<TableDef> user;
  for (const TableSchema& t : tables) {
    JET_ASSIGN_OR_RETURN(TableDef def, DefineUserTable(t));
    JET_ASSIGN_OR_RETURN(std::vector<uint8_t> probe, EncodeTableDef({def, {}}));
    std::vector<uint32_t> numbers;
    for (size_t i = 0; i < TableDefPageCount(probe.size()); ++i) numbers.push_back(file.Allocate());
    def.page = numbers[0];
    user.push_back(std::move(def));
    tdefPages.push_back(std::move(numbers));
  }
  return user;
}

// The user tables: their definitions, then host pages of their (empty) usage maps, with an
// empty root leaf per index, owned by the index's own map.
Result<std::vector<TableDef>> PlaceUserTables(NewFilePages& file,
                                              const std::vector<TableSchema>& tables) {
  std::vector<std::vector<uint32_t>> tdefPages;
  JET_ASSIGN_OR_RETURN(std::vector<TableDef> user, DefineUserTables(file, tables, tdefPages));
  const size_t mapRowCost = fmt::kInlineMapRowLength + fmt::kSlotEntrySize;
  uint32_t host = 0;
  for (size_t i = 0; i < user.size(); ++i) {
    size_t maps = 2 + user[i].realIndexes.size();
    if (host == 0 || !DataPageWriter(file.At(host)).CanAdd(maps * mapRowCost)) {
      host = file.Allocate();
      DataPageWriter::Init(file.At(host), 0);
    }
    JET_ASSIGN_OR_RETURN(user[i].ownedMap, file.AddMapRow(host, {}));
    JET_ASSIGN_OR_RETURN(user[i].freeMap, file.AddMapRow(host, {}));
    for (RealIndexDef& index : user[i].realIndexes) {
      index.rootPage = file.Allocate();
      JET_ASSIGN_OR_RETURN(file.At(index.rootPage), BuildLeafPage(user[i].page, {}, nullptr));
      JET_ASSIGN_OR_RETURN(index.usageMap, file.AddMapRow(host, {index.rootPage}));
    }
    JET_RETURN_IF_ERROR(file.WriteTableDef(user[i], {}, tdefPages[i]));
  }
  return user;
}

// Row 0 marks every page past the end of the file free; row 1 is all zero, as Jet has it.
void WriteGlobalMap(NewFilePages& file) {
  Page& global = file.At(fmt::kGlobalUsageMapPage);
  DataPageWriter::Init(global, fmt::kGlobalUsageMapPage);  // the page names itself its owner
  std::vector<uint8_t> freePages = InlineMapRow({});
  for (uint32_t p = file.PageCount(); p < fmt::kInlineMapPages; ++p) {
    freePages[fmt::kMapInlineBitmap + p / 8] |= uint8_t(1u << (p % 8));
  }
  DataPageWriter(global).Add(freePages, 0);
  DataPageWriter(global).Add(InlineMapRow({}), 0);
}

}  // namespace

Result<std::vector<Page>> BuildNewDatabase(const std::vector<TableSchema>& tables, double created) {
  NewFilePages file(kFirstUserPage);
  file.At(0) = NewHeaderPage(created);
  JET_ASSIGN_OR_RETURN(SystemTables system, PlaceSystemTables(file));
  JET_ASSIGN_OR_RETURN(std::vector<TableDef> user, PlaceUserTables(file, tables));
  if (file.PageCount() > fmt::kInlineMapPages) {
    return Status::NotSupported("too many tables for a new database");
  }
  JET_ASSIGN_OR_RETURN(SystemIndexEntries entries, WriteSystemRows(file, system, user, created));
  JET_RETURN_IF_ERROR(WriteSystemTables(file, system, entries));
  WriteGlobalMap(file);
  return file.Take();
}

}  // namespace jet
