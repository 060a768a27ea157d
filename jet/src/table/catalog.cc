/*
 * Lists a database's tables by reading its catalog, which is itself a table at a fixed page. The
 * needed columns are found by name, the rows are copied into plain records, and the entry named
 * Tables is located. Its id then selects the tables: those entries of table type that have it as
 * parent. This takes two passes, because the container may come after its children.
 */
#include "table/catalog.h"

#include "format/format.h"
#include "io/page_error.h"
#include "page/table_def_reader.h"
#include "table/table_reader.h"

namespace jet {
namespace {

struct CatalogRow {
  int64_t id = 0;
  int64_t parentId = 0;
  std::string name;
  int64_t type = 0;
  int64_t flags = 0;
};

// Null and every other kind count as 0, so a damaged field does not stop the listing.
int64_t AsInt(const Value& v) {
  const int64_t* i = std::get_if<int64_t>(&v);
  return i ? *i : 0;
}

}  // namespace

Result<std::vector<CatalogTable>> ReadCatalog(PageSource& src) {
  JET_ASSIGN_OR_RETURN(TableDef def, ReadTableDef(src, fmt::kCatalogTdefPage, "MSysObjects"));
  const char* names[] = {"Id", "ParentId", "Name", "Type", "Flags"};
  size_t index[5];
  std::vector<bool> wanted(def.columns.size(), false);
  for (size_t k = 0; k < 5; ++k) {
    const ColumnDef* c = def.FindColumn(names[k]);
    if (!c) {
      return PageCorruption(src, def.page,
                            std::string("the catalog has no ") + names[k] + " column");
    }
    // FindColumn's pointer is turned into a position, which serves both the mask of wanted columns
    // and the row values below.
    index[k] = size_t(c - def.columns.data());
    wanted[index[k]] = true;
  }
  std::vector<RowId> ids;
  std::vector<std::vector<Value>> rows;
  JET_RETURN_IF_ERROR(ReadRows(src, def, ids, rows, &wanted));

  std::vector<CatalogRow> objects;
  objects.reserve(rows.size());
  for (auto& v : rows) {
    CatalogRow o;
    o.id = AsInt(v[index[0]]);
    o.parentId = AsInt(v[index[1]]);
    // The name can be moved out because the rows are not used again; a Null name stays empty.
    if (auto* s = std::get_if<std::string>(&v[index[2]])) o.name = std::move(*s);
    o.type = AsInt(v[index[3]]);
    o.flags = AsInt(v[index[4]]);
    objects.push_back(std::move(o));
  }
  const CatalogRow* container = nullptr;
  for (const auto& o : objects) {
    if (o.name == "Tables" && o.parentId == fmt::kCatalogRootParent) container = &o;
  }
  if (!container) {
    return PageCorruption(src, def.page, "the catalog has no Tables entry");
  }
  std::vector<CatalogTable> tables;
  for (const auto& o : objects) {
    if (o.type != fmt::kObjectTypeTable || o.parentId != container->id) continue;
    CatalogTable t;
    t.name = o.name;
    // The page number is the masked part of the object id. Converting to unsigned first keeps the
    // bit pattern of negative ids, and the flags below need the same: -2147483648 becomes
    // 0x80000000.
    t.tdefPage = uint32_t(o.id) & fmt::kObjectIdPageMask;
    t.system = (uint32_t(o.flags) & fmt::kObjectFlagsSystem) != 0;
    tables.push_back(std::move(t));
  }
  return tables;
}

}  // namespace jet
