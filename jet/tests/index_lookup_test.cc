// Lookups through every index of the shop files find every row under its own key, and a
// key nobody has finds nothing. A table with an index on a collation the engine does not
// know refuses every change, naming the index, and the file stays as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "table/catalog.h"
#include "io/file_page_source.h"
#include "format/format.h"
#include "index/index_lookup.h"
#include "jet/database.h"
#include "sample_copy.h"
#include "page/table_def_reader.h"
#include "table/table_reader.h"

namespace jet {
namespace {

using testing::SampleCopy;
using testing::SamplePath;

// The result points into the caller's vector, so it lasts only as long as that vector stays alive
// and unchanged; a name not found gives null.
const TableDef* FindDef(const std::vector<TableDef>& defs, const std::string& name) {
  for (const auto& d : defs) {
    if (d.name == name) return &d;
  }
  return nullptr;
}

// EXPECT is used here because gtest's ASSERT macros need a function returning void. A definition
// that can't be read fails the test and is left out, while the other tables are still returned.
std::vector<TableDef> UserTables(PageSource& src) {
  std::vector<TableDef> out;
  auto catalog = ReadCatalog(src);
  EXPECT_TRUE(catalog.ok());
  if (!catalog.ok()) return out;
  for (const auto& t : *catalog) {
    if (t.system) continue;
    auto def = ReadTableDef(src, t.tdefPage, t.name);
    EXPECT_TRUE(def.ok());
    if (def.ok()) out.push_back(std::move(*def));
  }
  return out;
}

TEST(IndexLookup, EveryRowOfTheShopFilesIsFoundThroughEachIndex) {
  size_t lookups = 0;
  for (const char* file : {"shop/DataCari.Mdb", "shop/DataStok.Mdb"}) {
    SCOPED_TRACE(file);
    auto src = FilePageSource::Open(FileSystem::Default(), SamplePath(file));
    ASSERT_TRUE(src.ok());
    for (const TableDef& def : UserTables(**src)) {
      std::vector<RowId> ids;
      std::vector<std::vector<Value>> rows;
      // The two vectors run in parallel: ids[i] is the address of the row whose values are
      // rows[i].
      ASSERT_TRUE(ReadRows(**src, def, ids, rows).ok());
      for (size_t real = 0; real < def.realIndexes.size(); ++real) {
        const RealIndexDef& index = def.realIndexes[real];
        for (size_t i = 0; i < rows.size(); ++i) {
          // The key is computed afresh from the row's values, so a row is found only if the stored
          // tree agrees with the encoder.
          auto key = EncodeIndexKey(def, index, rows[i]);
          ASSERT_TRUE(key.ok()) << key.status().ToString();
          auto found = FindInIndex(**src, def, real, *key);
          ASSERT_TRUE(found.ok()) << found.status().ToString();
          // Several rows may share a key, so the row has to be among those found, not the only
          // one.
          IndexRowId want{ids[i].page, uint8_t(ids[i].slot)};
          EXPECT_NE(std::find(found->begin(), found->end(), want), found->end())
              << def.name << " index " << real << " row " << i;
          ++lookups;
        }
        // A missing key is an ok result with an empty list, not an error.
        auto none = FindInIndex(**src, def, real, IndexKey{fmt::kKeyAscending, 0x01});
        ASSERT_TRUE(none.ok());
        EXPECT_TRUE(none->empty());
      }
    }
  }
  // Guards against loops that pass by visiting too little: each row counts once per index, 592 +
  // 4000 + 38000 = 42592 in all.
  EXPECT_EQ(lookups, 2 * 296u + 2 * 2000u + 2 * 19000u);
}

TEST(IndexLookup, AnIndexOnAnUnknownCollationKeepsItsTableReadOnly) {
  SampleCopy copy("shop/DataCari.Mdb");
  uint32_t tdef = 0;
  uint16_t unvan = 0;
  uint32_t realCount = 0;
  {
    auto src = FilePageSource::Open(FileSystem::Default(), copy.path());
    ASSERT_TRUE(src.ok());
    auto defs = UserTables(**src);
    const TableDef* def = FindDef(defs, "DataCari");
    ASSERT_NE(def, nullptr);
    // Copied out because def points into defs, which ends with this block.
    tdef = def->page;
    unvan = def->FindColumn("Unvan")->number;
    realCount = uint32_t(def->realIndexes.size());
  }
  // Column blocks follow the header and the index counts; set Unvan's collation to 1055.
  std::vector<uint8_t> bytes = copy.Bytes();
  size_t blocks =
      size_t(tdef) * fmt::kPageSize + fmt::kTdefHeaderEnd + fmt::kRealIndexCountBlock * realCount;
  bool patched = false;
  // Blocks are matched by the column number stored in them, not by position, and the search stops
  // after six.
  for (size_t at = blocks; at < blocks + fmt::kColumnBlock * 6; at += fmt::kColumnBlock) {
    size_t number = at + fmt::kColNumber;
    if (bytes[number] == uint8_t(unvan) && bytes[number + 1] == uint8_t(unvan >> 8)) {
      // Low byte first: 0x041F is 1055.
      copy.Poke(at + fmt::kColSortOrder, {0x1F, 0x04});
      patched = true;
    }
  }
  ASSERT_TRUE(patched);
  // Taken after the patch, so the last comparison shows only what the database itself wrote.
  std::vector<uint8_t> before = copy.Bytes();

  auto db = Database::Open(copy.path());
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  auto snapshot = (*db)->Read("DataCari");
  ASSERT_TRUE(snapshot.ok());
  auto tx = (*db)->Begin();
  ASSERT_TRUE(tx.ok());
  // A row just read from this table already fits its columns, which leaves the index as the reason
  // for refusal.
  auto inserted = (*tx)->Insert("DataCari", (*snapshot)->rows.front());
  ASSERT_FALSE(inserted.ok());
  EXPECT_EQ(inserted.status().code(), Code::kNotSupported);
  EXPECT_NE(inserted.status().message().find("index Unvan of table DataCari"), std::string::npos)
      << inserted.status().message();
  EXPECT_NE(inserted.status().message().find("1055"), std::string::npos);
  Status deleted = (*tx)->Delete("DataCari", (*snapshot)->ids.front());
  EXPECT_EQ(deleted.code(), Code::kNotSupported);
  // The refused changes leave the transaction usable: it commits, with nothing to write.
  EXPECT_TRUE((*tx)->Commit().ok());
  EXPECT_EQ(copy.Bytes(), before);
}

}  // namespace
}  // namespace jet
