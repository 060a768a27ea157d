// RowIds lists the ids Scan visits, in the same order, without decoding a row: on every
// table of the samples (Access-made files with deleted rows and overflowing rows, and the
// shop files), on a file of ours after deletes and edits that moved rows off their page,
// and through a transaction with its own changes. A damaged table gives Corruption.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "jet/database.h"
#include "jet/memory_file_system.h"
#include "sample_copy.h"
#include "test_names.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

// The ids in the order `reader` (a Database or a Transaction) scans them.
template <class Reader>
std::vector<RowId> ScannedIds(Reader& reader, const std::string& table) {
  std::vector<RowId> ids;
  Status s = reader.Scan(table, [&](RowId id, std::vector<Value>&) -> Result<bool> {
    ids.push_back(id);
    return true;
  });
  EXPECT_TRUE(s.ok()) << table << ": " << s.ToString();
  return ids;
}

template <class Reader>
void ExpectIdsAsScanned(Reader& reader, const std::string& table) {
  auto ids = reader.RowIds(table);
  ASSERT_TRUE(ids.ok()) << table << ": " << ids.status().ToString();
  EXPECT_EQ(*ids, ScannedIds(reader, table)) << table;
}

// A name of 100 letters that do not compress: the row grows by about 200 bytes.
std::string Grown() {
  std::string name;
  for (int i = 0; i < 100; ++i) name += "Ğ";
  return name;
}

class SampleRowIdsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SampleRowIdsTest, EveryTableListsTheIdsAScanVisits) {
  SampleCopy copy(GetParam());
  auto db = Database::Open(copy.path());
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  auto names = (*db)->TableNames();
  ASSERT_TRUE(names.ok());
  for (const std::string& table : *names) ExpectIdsAsScanned(**db, table);
  EXPECT_EQ((*db)->RowIds("NoSuchTable").status().code(), Code::kNotFound);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleRowIdsTest,
                         ::testing::Values("delTestV2000.mdb", "overflowTestV2000.mdb",
                                           "testV2000.mdb", "delColTestV2000.mdb",
                                           "shop/DataStok.Mdb", "shop/DataCari.Mdb"),
                         [](const auto& info) { return TestCaseName(info.param); });

TEST(RowIdsTest, DeletedAndMovedRowsAsAScanSeesThemAlsoInsideATransaction) {
  MemoryFileSystem memory;
  const std::string path = "/shop/DataStok.Mdb";
  MakeSmallShopFile(memory, path, 3, 600);
  auto db = Database::Open(path, &memory);
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  const std::vector<RowId> before = ScannedIds(**db, "StokHareket");
  ASSERT_EQ(before.size(), 600u);
  {
    auto tx = MustBegin(**db);
    ASSERT_TRUE(tx);
    // Rows grown past what their full page holds move elsewhere and keep their ids; then
    // every third row is deleted.
    for (size_t i = 1; i < before.size(); i += 7) {
      std::vector<Value> grown = MovementRow(static_cast<int>(i));
      grown[1] = Grown();
      ASSERT_TRUE(tx->Update("StokHareket", before[i], grown).ok()) << i;
    }
    for (size_t i = 0; i < before.size(); i += 3) {
      ASSERT_TRUE(tx->Delete("StokHareket", before[i]).ok());
    }
    auto inserted = tx->Insert("StokHareket", MovementRow(9999));
    ASSERT_TRUE(inserted.ok());
    ExpectIdsAsScanned(*tx, "StokHareket");
    auto ids = tx->RowIds("StokHareket");
    ASSERT_TRUE(ids.ok());
    EXPECT_EQ(ids->size(), 600u - 200u + 1u);
    EXPECT_EQ(std::count(ids->begin(), ids->end(), *inserted), 1);
    ASSERT_TRUE(tx->Commit().ok());
  }
  ExpectIdsAsScanned(**db, "StokHareket");
  auto ids = (*db)->RowIds("StokHareket");
  ASSERT_TRUE(ids.ok());
  for (size_t i = 0; i < before.size(); i += 3) {
    EXPECT_EQ(std::count(ids->begin(), ids->end(), before[i]), 0) << "deleted row listed";
  }
  for (size_t i = 1; i < before.size(); i += 7) {
    if (i % 3 == 0) continue;  // deleted after it grew
    auto row = (*db)->ReadRow("StokHareket", before[i]);
    ASSERT_TRUE(row.ok()) << row.status().ToString();
    EXPECT_EQ((*row)[1], Value(Grown())) << "a moved row keeps its id";
  }
}

TEST(RowIdsTest, ADamagedTableIsCorruptionNotACrash) {
  struct Case {
    const char* name;
    std::function<void(const SampleCopy&)> damage;
  };
  const Case cases[] = {
      {"cut inside the table's pages",
       [](const SampleCopy& f) { f.Truncate(f.Bytes().size() / 2 / 4096 * 4096); }},
      {"the owner of the data pages in the second half overwritten",
       [](const SampleCopy& f) {
         auto bytes = f.Bytes();
         // The file's second half: movement pages, far from the catalog's.
         for (size_t page = bytes.size() / 2 / 4096 * 4096; page + 4096 <= bytes.size();
              page += 4096) {
           if (bytes[page] == 0x01) bytes[page + 4] ^= 0x5a;  // a data page's owner
         }
         f.Write(bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SampleCopy copy("shop/DataStok.Mdb");
    c.damage(copy);
    auto db = Database::Open(copy.path());
    ASSERT_TRUE(db.ok()) << db.status().ToString();
    auto ids = (*db)->RowIds("StokHareket");
    ASSERT_FALSE(ids.ok());
    EXPECT_EQ(ids.status().code(), Code::kCorruption) << ids.status().ToString();
  }
}

}  // namespace
}  // namespace jet::testing
