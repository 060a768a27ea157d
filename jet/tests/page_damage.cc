/*
 * Takes one data page of a table and either frees it or removes it from the table's owned map,
 * then commits, so that the file's usage maps disagree. The page is found through the catalog, the
 * table's definition and its owned map, counting from 0.
 */
#include "page_damage.h"

#include <gtest/gtest.h>

#include "table/catalog.h"
#include "io/pager.h"
#include "page/table_def_reader.h"
#include "page/usage_map_reader.h"
#include "page/usage_map_writer.h"

namespace jet::testing {

uint32_t DamageDataPage(FileSystem* fs, const std::string& path, const std::string& table,
                        PageDamage damage, size_t nth) {
  auto file = fs->Open(path, OpenMode::kReadWrite);
  if (!file.ok()) {
    ADD_FAILURE() << file.status().ToString();
    return 0;
  }
  Pager pager(fs, path, file->get());
  Status s = pager.Begin();
  // Stays 0 when the table or its nth page is not found, which is reported as a failure even
  // though s is still ok.
  uint32_t page = 0;
  auto catalog = ReadCatalog(pager);
  if (s.ok() && catalog.ok()) {
    for (const CatalogTable& t : *catalog) {
      if (t.name != table) continue;
      auto def = ReadTableDef(pager, t.tdefPage, t.name);
      if (!def.ok()) break;
      auto owned = ReadUsageMap(pager, def->ownedMap);
      if (!owned.ok() || owned->pages.size() <= nth) break;
      page = owned->pages[nth];
      s = damage == PageDamage::kMarkedFree ? FreePage(pager, page)
                                            : RemoveFromUsageMap(pager, def->ownedMap, page);
      if (s.ok()) s = pager.Commit();
    }
  }
  if (!s.ok() || page == 0) {
    ADD_FAILURE() << "cannot damage " << table << " in " << path << ": " << s.ToString();
    return 0;
  }
  return page;
}

}  // namespace jet::testing
