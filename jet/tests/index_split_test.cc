// Index upkeep where pages split and empty: batches of random inserts, key edits and deletes
// grow a table's indexes to three levels and shrink them back to a bare root. After every
// batch the check passes (tree shapes, usage maps, one owner per page), every row is found
// through each index, our reader reads the rows the operations predict, a repeated key is
// refused at both edges of every leaf of the unique index (where the neighbour to compare
// with lies in the next leaf), and Jackcess validates every index.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "table/catalog.h"
#include "io/file_page_source.h"
#include "index/index_path.h"
#include "index_test_support.h"
#include "index/index_tree_reader.h"
#include "jet/check.h"
#include "jet/database.h"
#include "oracle.h"
#include "page/table_def_reader.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

constexpr size_t kName = 1, kCode = 8;

struct Shape {
  int levels = 0;
  size_t pages = 0;
  std::vector<IndexRowId> leafEdges;  // the first and last entry of every leaf
};

// The shape of real index `real` of the file's StokHareket, read page by page.
Shape IndexShape(const std::string& path, size_t real) {
  Shape shape;
  auto src = FilePageSource::Open(FileSystem::Default(), path);
  EXPECT_TRUE(src.ok());
  if (!src.ok()) return shape;
  auto catalog = ReadCatalog(**src);
  EXPECT_TRUE(catalog.ok());
  for (const auto& t : *catalog) {
    if (t.name != "StokHareket") continue;
    auto def = ReadTableDef(**src, t.tdefPage, t.name);
    EXPECT_TRUE(def.ok());
    const RealIndexDef& index = def->realIndexes.at(real);
    shape.pages = ReadIndexTree(**src, index.rootPage, def->page, "index").pages.size();
    IndexPathReader reader(**src, *def, index, "index");
    uint32_t number = index.rootPage;
    for (shape.levels = 1;; ++shape.levels) {
      auto page = reader.Read(number);
      EXPECT_TRUE(page.ok()) << page.status().ToString();
      if (!page.ok() || page->leaf) break;
      number = ChildAt(*page, 0);
    }
    while (number != 0) {
      auto leaf = reader.Read(number);
      EXPECT_TRUE(leaf.ok());
      if (!leaf.ok()) break;
      if (!leaf->entries.empty()) {
        shape.leafEdges.push_back(leaf->entries.front().row);
        shape.leafEdges.push_back(leaf->entries.back().row);
      }
      number = leaf->next;
    }
  }
  return shape;
}

class IndexSplitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("DataStok.Mdb");
    TableSchema moves = MovementTable();
    // Real indexes in this order: long names (three levels soon), unique codes, dates.
    moves.indexes.push_back(Index{"StokAd", false, false, false, {{"StokAd", false}}});
    moves.indexes.push_back(Index{"StokKod", false, true, false, {{"StokKod", false}}});
    moves.indexes.push_back(Index{"Tarih", false, false, false, {{"Tarih", false}}});
    auto db = Database::Create(path_, {moves});
    ASSERT_TRUE(db.ok()) << db.status().ToString();
    db_ = std::move(*db);
  }

  std::vector<Value> NewRow() {
    std::vector<Value> row = MovementRow(++serial_);
    row[kName] = "Uzun adlı ürün " + std::to_string(rng_() % 5000) +
                 ", sayfaları çabuk dolduran: " + std::string(30 + rng_() % 20, 'a');
    row[kCode] = NewCode();
    return row;
  }

  std::string NewCode() {
    std::string code;
    do code = std::string("K").append(std::to_string(100000 + rng_() % 900000));
    while (!codes_.insert(code).second);
    return code;
  }

  RowId Pick() {
    auto it = expected_.begin();
    std::advance(it, int64_t(rng_() % expected_.size()));
    return it->first;
  }

  // One transaction of `ops` random changes, `deletes` in a hundred of them deletes.
  void Batch(int ops, unsigned deletes) {
    auto tx = MustBegin(*db_);
    ASSERT_NE(tx, nullptr);
    for (int op = 0; op < ops; ++op) {
      unsigned dice = rng_() % 100;
      if (expected_.empty() || dice >= deletes + 10) {
        std::vector<Value> row = NewRow();
        auto id = tx->Insert("StokHareket", row);
        ASSERT_TRUE(id.ok()) << id.status().ToString();
        expected_[*id] = row;
      } else if (dice < deletes) {
        RowId id = Pick();
        ASSERT_TRUE(tx->Delete("StokHareket", id).ok());
        codes_.erase(std::get<std::string>(expected_[id][kCode]));
        expected_.erase(id);
      } else {  // a new name and code: both entries move
        RowId id = Pick();
        std::vector<Value> row = expected_[id];
        codes_.erase(std::get<std::string>(row[kCode]));
        std::vector<Value> fresh = NewRow();
        row[kName] = fresh[kName];
        row[kCode] = fresh[kCode];
        Status s = tx->Update("StokHareket", id, row);
        ASSERT_TRUE(s.ok()) << s.ToString();
        expected_[id] = row;
      }
    }
    ASSERT_TRUE(tx->Commit().ok());
  }

  void ExpectSound(const std::string& stage) {
    auto problems = CheckDatabase(path_);
    ASSERT_TRUE(problems.ok()) << stage;
    for (const auto& p : *problems) ADD_FAILURE() << stage << ": " << p;
    auto rows = db_->Read("StokHareket");
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ((*rows)->ids.size(), expected_.size()) << stage;
    for (size_t i = 0; i < (*rows)->ids.size(); ++i) {
      EXPECT_EQ((*rows)->rows[i], expected_[(*rows)->ids[i]]) << stage;
    }
    ExpectLookupsFindEveryRow(path_);
    ExpectRepeatedCodesRefusedAtLeafEdges(stage);
    std::string why;
    if (!JackcessAvailable(&why)) return;
    OracleRun validated = JackcessCheck(path_);
    EXPECT_EQ(validated.exitCode, 0) << stage << ": " << validated.output;
  }

  void ExpectRepeatedCodesRefusedAtLeafEdges(const std::string& stage) {
    Shape codes = IndexShape(path_, 1);
    auto tx = MustBegin(*db_);
    ASSERT_NE(tx, nullptr);
    for (IndexRowId edge : codes.leafEdges) {
      auto held = expected_.find(RowId{edge.page, edge.row});
      ASSERT_NE(held, expected_.end()) << stage;
      std::vector<Value> row = NewRow();
      codes_.erase(std::get<std::string>(row[kCode]));
      row[kCode] = held->second[kCode];
      EXPECT_EQ(tx->Insert("StokHareket", row).status().code(), Code::kConstraint)
          << stage << ": code " << std::get<std::string>(row[kCode]);
    }
    ASSERT_TRUE(tx->Commit().ok());
  }

  TempDir dir_;
  std::string path_;
  std::shared_ptr<Database> db_;
  std::mt19937 rng_{20261216};
  int serial_ = 0;
  std::set<std::string> codes_;
  std::map<RowId, std::vector<Value>> expected_;
};

TEST_F(IndexSplitTest, RandomChangesGrowTheIndexesToThreeLevelsAndBackToABareRoot) {
  int deepest = 0;
  size_t mostPages = 0;
  for (int batch = 0; batch < 4; ++batch) {
    Batch(400, 10);
    const std::string stage = "growing, batch " + std::to_string(batch);
    ExpectSound(stage);
    Shape names = IndexShape(path_, 0);
    deepest = std::max(deepest, names.levels);
    mostPages = std::max(mostPages, names.pages);
  }
  EXPECT_GE(deepest, 3);
  for (int batch = 0; batch < 3; ++batch) {
    Batch(400, 85);
    ExpectSound("shrinking, batch " + std::to_string(batch));
  }
  EXPECT_LT(IndexShape(path_, 0).pages, mostPages);  // emptied pages went back
  {
    auto tx = MustBegin(*db_);
    ASSERT_NE(tx, nullptr);
    for (const auto& [id, row] : expected_) ASSERT_TRUE(tx->Delete("StokHareket", id).ok());
    ASSERT_TRUE(tx->Commit().ok());
    expected_.clear();
  }
  ExpectSound("emptied");
  for (size_t real = 0; real < 3; ++real) {
    Shape shape = IndexShape(path_, real);
    EXPECT_EQ(shape.levels, 1) << "index " << real;
    EXPECT_EQ(shape.pages, 1u) << "index " << real;
  }
}

}  // namespace
}  // namespace jet::testing
