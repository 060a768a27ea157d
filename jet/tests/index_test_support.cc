/*
 * Reads the file's tables from their pages, encodes each row's values into the key of each real
 * index and looks that key up, so an entry that is missing or filed under another key fails the
 * calling test.
 */
#include "index_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "table/catalog.h"
#include "io/file_page_source.h"
#include "index/index_key.h"
#include "index/index_lookup.h"
#include "page/table_def_reader.h"
#include "table/table_reader.h"

namespace jet::testing {

void ExpectLookupsFindEveryRow(const std::string& path) {
  auto src = FilePageSource::Open(FileSystem::Default(), path);
  // A failed ASSERT returns from this function only; the calling test runs on.
  ASSERT_TRUE(src.ok());
  auto catalog = ReadCatalog(**src);
  ASSERT_TRUE(catalog.ok());
  for (const auto& t : *catalog) {
    if (t.system) continue;
    auto def = ReadTableDef(**src, t.tdefPage, t.name);
    ASSERT_TRUE(def.ok());
    std::vector<RowId> ids;
    std::vector<std::vector<Value>> rows;
    ASSERT_TRUE(ReadRows(**src, *def, ids, rows).ok());
    for (size_t real = 0; real < def->realIndexes.size(); ++real) {
      for (size_t i = 0; i < rows.size(); ++i) {
        auto key = EncodeIndexKey(*def, def->realIndexes[real], rows[i]);
        ASSERT_TRUE(key.ok());
        auto found = FindInIndex(**src, *def, real, *key);
        ASSERT_TRUE(found.ok()) << found.status().ToString();
        // Index entries name a row by page and a one-byte slot, so the slot is narrowed to
        // compare.
        IndexRowId want{ids[i].page, uint8_t(ids[i].slot)};
        // Rows with equal keys share one lookup result, so the row may stand anywhere in it.
        ASSERT_NE(std::find(found->begin(), found->end(), want), found->end())
            << t.name << " index " << real << " row " << i;
      }
    }
  }
}

}  // namespace jet::testing
