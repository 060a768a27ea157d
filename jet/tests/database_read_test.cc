// Reading through the public Database door: typed values, row ids of relocated rows,
// one handle per file, snapshots reused until the file changes, and the row-at-a-time
// doors (a scan, one row by its id) agreeing with the snapshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "jet/database.h"
#include "sample_copy.h"

namespace jet {
namespace {

using testing::SampleCopy;

// Comparing whole Value vectors checks the kind as well as the content: an int64_t 2 does not
// equal a double 2.0.
TEST(DatabaseRead, DecodesEveryBasicTypeToItsValueKind) {
  SampleCopy copy("testV2000.mdb");
  auto db = Database::Open(copy.path());
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  auto snap = (*db)->Read("Table1");
  ASSERT_TRUE(snap.ok()) << snap.status().ToString();
  ASSERT_EQ((*snap)->rows.size(), 2u);
  const auto& row = (*snap)->rows[0];
  // Access keeps currency as whole ten-thousandths, so 35000 stands for 3.5. The date is a count
  // of days, here without a time of day.
  std::vector<Value> expected = {std::string("abcdefg"), std::string("hijklmnop"), int64_t(2),
                                 int64_t(222),           int64_t(333333333),       444.555,
                                 DateTime{27293.0},      Currency{35000},          true};
  EXPECT_EQ(row, expected);
  EXPECT_EQ((*snap)->schema.columns.size(), 9u);
  EXPECT_EQ((*snap)->schema.rowCount, 2u);
}

// MSysObjects is a system table of the file, yet it gets the same NotFound as a name that does not
// exist, so a caller cannot tell the two apart.
TEST(DatabaseRead, ListsUserTablesOnlyAndRefusesUnknownOnes) {
  SampleCopy copy("indexTestV2000.mdb");
  auto db = Database::Open(copy.path());
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  auto names = (*db)->TableNames();
  ASSERT_TRUE(names.ok());
  EXPECT_EQ(*names, (std::vector<std::string>{"Table1", "Table2", "Table3"}));
  EXPECT_EQ((*db)->Read("MSysObjects").status().code(), Code::kNotFound);
  EXPECT_EQ((*db)->Schema("NoSuchTable").status().code(), Code::kNotFound);
  auto lower = (*db)->Schema("table2");  // Access names ignore letter case
  ASSERT_TRUE(lower.ok());
  EXPECT_EQ(lower->name, "Table2");
}

TEST(DatabaseRead, RelocatedRowsKeepTheIdOfTheirOriginalSlot) {
  SampleCopy copy("overflowTestV2000.mdb");
  auto db = Database::Open(copy.path());
  ASSERT_TRUE(db.ok());
  auto snap = (*db)->Read("Table1");
  ASSERT_TRUE(snap.ok()) << snap.status().ToString();
  ASSERT_EQ((*snap)->ids.size(), 7u);
  // Strictly increasing ids prove both order and uniqueness: a row reported at its original slot
  // and again where its body lies would give an eighth id or break the order.
  for (size_t i = 1; i < (*snap)->ids.size(); ++i) {
    EXPECT_LT((*snap)->ids[i - 1], (*snap)->ids[i]) << "storage order, each id once";
  }
}

TEST(DatabaseRead, OneHandlePerFileAndSnapshotsReusedUntilTheFileChanges) {
  SampleCopy copy("overflowTestV2000.mdb");
  auto first = Database::Open(copy.path());
  auto second = Database::Open(copy.path());
  ASSERT_TRUE(first.ok() && second.ok());
  // Compares the addresses of the objects, so two equal but separate handles would fail.
  EXPECT_EQ(first->get(), second->get());

  auto a = (*first)->Read("Table1");
  auto b = (*first)->Read("Table1");
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(a->get(), b->get()) << "an unchanged file is not decoded again";

  // Another program replaces the contents: a table of the same name, other rows.
  auto stamp = std::filesystem::last_write_time(copy.path());
  // The path stays the same and only the contents change, so the open handle has to notice by
  // itself.
  copy.Write(SampleCopy("compIndexTestV2000.mdb").Bytes());
  // Sets the time two seconds past the old one, so the change shows even where file times are
  // coarse or both writes fall in the same tick.
  std::filesystem::last_write_time(copy.path(), stamp + std::chrono::seconds(2));
  auto c = (*first)->Read("Table1");
  ASSERT_TRUE(c.ok()) << c.status().ToString();
  // The old snapshot is still held here, so its address cannot have been reused and different
  // pointers do mean a new decoding.
  EXPECT_NE(c->get(), a->get());
  EXPECT_EQ((*c)->rows.size(), 512u);
  EXPECT_EQ((*a)->rows.size(), 7u) << "a snapshot already handed out stays as it was";
}

// Files with relocated rows and deleted rows.
class RowDoorsTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

// The snapshot is the reference. The scan must match it in full and in order, then single and
// grouped reads by id are compared with it, for ids that hold a row and ids that do not.
TEST_P(RowDoorsTest, ScanAndReadRowGiveWhatTheSnapshotHolds) {
  SampleCopy copy(GetParam().first);
  const std::string table = GetParam().second;
  auto db = Database::Open(copy.path());
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  auto snap = (*db)->Read(table);
  ASSERT_TRUE(snap.ok()) << snap.status().ToString();
  // More than three rows are needed so that the scan stopped at the third still has rows left to
  // skip.
  ASSERT_GT((*snap)->ids.size(), 3u);

  std::vector<RowId> ids;
  std::vector<std::vector<Value>> rows;
  // The row arrives by non-const reference, so the visitor may move it out instead of copying;
  // answering true asks for the next one.
  Status s = (*db)->Scan(table, [&](RowId id, std::vector<Value>& row) -> Result<bool> {
    ids.push_back(id);
    rows.push_back(std::move(row));
    return true;
  });
  ASSERT_TRUE(s.ok()) << s.ToString();
  EXPECT_EQ(ids, (*snap)->ids);
  EXPECT_EQ(rows, (*snap)->rows);

  size_t seen = 0;
  // Answers true at 1 and 2 and false at 3, so three calls are made. Stopping early still counts
  // as success.
  s = (*db)->Scan(table, [&](RowId, std::vector<Value>&) -> Result<bool> { return ++seen < 3; });
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(seen, 3u) << "a visitor that answers false is not called again";

  // Every slot of the table's pages, and a few past them: the row the snapshot holds
  // there, or NotFound (deleted slots, relocated bodies, slots past the page's last).
  std::map<RowId, const std::vector<Value>*> live;
  // The map points into the snapshot's rows, so the snapshot must outlive it.
  for (size_t i = 0; i < ids.size(); ++i) live[ids[i]] = &(*snap)->rows[i];
  // Ids outside the table's own pages: the first two pages of the file, and page 16777215, the
  // highest 24-bit number.
  std::vector<RowId> probes = {RowId{0, 0}, RowId{1, 0}, RowId{0xFFFFFF, 0}};
  std::set<uint32_t> pages;
  for (const RowId& id : ids) pages.insert(id.page);
  for (uint32_t page : pages) {
    // Going beyond 255 also catches a slot number cut to one byte, where slot 256 would wrongly
    // answer with the row of slot 0.
    for (uint16_t slot = 0; slot < 260; ++slot) probes.push_back(RowId{page, slot});
  }
  for (const RowId& id : probes) {
    auto row = (*db)->ReadRow(table, id);
    auto it = live.find(id);
    if (it != live.end()) {
      ASSERT_TRUE(row.ok()) << id.page << "/" << id.slot << ": " << row.status().ToString();
      EXPECT_EQ(*row, *it->second) << id.page << "/" << id.slot;
    } else {
      // A slot without a row must give NotFound and no other error, since damage would be reported
      // with a different code.
      EXPECT_EQ(row.status().code(), Code::kNotFound) << id.page << "/" << id.slot;
    }
  }
  // The same probes read together under one lock: each the row ReadRow gave, or nothing.
  auto together = (*db)->ReadRowsById(table, probes);
  ASSERT_TRUE(together.ok()) << together.status().ToString();
  // Answers are matched to probes by position, so an id without a row keeps its place as an empty
  // optional and does not fail the call.
  ASSERT_EQ(together->size(), probes.size());
  for (size_t i = 0; i < probes.size(); ++i) {
    auto it = live.find(probes[i]);
    // Stops the test on a mismatch, which keeps the dereference below from touching an empty
    // optional.
    ASSERT_EQ((*together)[i].has_value(), it != live.end())
        << probes[i].page << "/" << probes[i].slot;
    if (it != live.end()) EXPECT_EQ(*(*together)[i], *it->second);
  }
  EXPECT_EQ((*db)->ReadRow("NoSuchTable", ids[0]).status().code(), Code::kNotFound);
  EXPECT_EQ((*db)->ReadRowsById("NoSuchTable", ids).status().code(), Code::kNotFound);
  // The visitor is empty, so the unknown name has to be refused before any row would be handed
  // out.
  EXPECT_EQ((*db)->Scan("NoSuchTable", {}).code(), Code::kNotFound);
}

INSTANTIATE_TEST_SUITE_P(Samples, RowDoorsTest,
                         ::testing::Values(std::pair{"overflowTestV2000.mdb", "Table1"},
                                           std::pair{"shop/DataCari.Mdb", "DataCari"}));

}  // namespace
}  // namespace jet
