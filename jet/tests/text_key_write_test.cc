// Text keys beyond Latin-1 in files we write and files another program wrote: such text
// is indexed under the keys an independent library gives it, and a row whose stored key
// holds a character without a known weight can still be edited and deleted.
#include <gtest/gtest.h>

#include "index_test_support.h"
#include "jet/check.h"
#include "jet/database.h"
#include "json_format.h"
#include "oracle.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

std::string Json(const std::string& text) {
  std::string out;
  tool::AppendJsonString(text, out);
  return out;
}

// Typographic punctuation, the euro sign, Greek, Cyrillic and Chinese go into a text index
// under the keys an independent library gives them: check passes, Jackcess validates the
// index, and every reader reads the rows alike.
TEST(IndexedCreateTest, TextBeyondLatin1IsIndexed) {
  TempDir dir;
  const std::string path = dir.File("DataStok.Mdb");
  TableSchema stock = StockTable();
  stock.indexes.push_back(Index{"PrimaryKey", true, true, false, {{"StokKod", false}}});
  stock.indexes.push_back(Index{"StokAd", false, false, false, {{"StokAd", false}}});
  auto db = Database::Create(path, {stock});
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  const char* names[] = {"’Elma‘ “kırmızı” – 1 kg — 2,50 € …",
                         "Ελληνικό γιαούρτι",
                         "Кефир «Домик»",
                         "中文 茶叶 绿茶",
                         "Şişe—cam",
                         "ʻOkina ˈvurgu"};
  {
    auto tx = MustBegin(**db);
    int n = 0;
    for (const char* name : names) {
      auto id = tx->Insert("DataStok", StockRow(n++, name));
      ASSERT_TRUE(id.ok()) << name << ": " << id.status().ToString();
    }
    ASSERT_TRUE(tx->Commit().ok());
  }
  auto problems = CheckDatabase(path);
  ASSERT_TRUE(problems.ok());
  for (const auto& p : *problems) ADD_FAILURE() << p;
  ExpectLookupsFindEveryRow(path);
  std::string why;
  if (!OraclesAvailable(&why) || !JackcessAvailable(&why)) GTEST_SKIP() << why;
  OracleRun validated = JackcessCheck(path);
  EXPECT_EQ(validated.exitCode, 0) << validated.output;
  std::vector<std::string> ours = OurRows(**db, "DataStok");
  EXPECT_EQ(RowDifference(ours, JackcessRows(path, "DataStok")), "");
  EXPECT_EQ(RowDifference(ours, MdbReaderRows(path, "DataStok")), "");
}

// Rows another program wrote with a key holding a character whose weight the engine does
// not know (a rare CJK ideograph outside the Basic Multilingual Plane, a noncharacter) can
// still be edited where the key stays, re-keyed and deleted; a new unknown key is refused.
TEST(IndexedWriteTest, RowsWithKeysOfUnknownWeightCanBeEditedAndDeleted) {
  std::string why;
  if (!JackcessAvailable(&why)) GTEST_SKIP() << why;
  TempDir dir;
  const std::string path = dir.File("DataStok.Mdb");
  TableSchema stock = StockTable();
  stock.indexes.push_back(Index{"PrimaryKey", true, true, false, {{"StokKod", false}}});
  stock.indexes.push_back(Index{"StokAd", false, false, false, {{"StokAd", false}}});
  auto db = Database::Create(path, {stock});
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  std::string lines;
  for (const char* code : {"Y1", "Y2", "Y3"}) {
    lines += "{\"insert\":\"DataStok\",\"row\":[" + Json(code) + "," +
             Json(std::string("Çay \U00020400 ") + code + " \uFFFE") + ",1,2,3,0,0,null]}\n";
  }
  OracleRun applied = JackcessApply(path, lines);
  ASSERT_EQ(applied.exitCode, 0) << applied.output;
  auto snapshot = (*db)->Read("DataStok");
  ASSERT_TRUE(snapshot.ok());
  const TableSnapshot& s = **snapshot;
  ASSERT_EQ(s.rows.size(), 3u);
  {
    auto tx = MustBegin(**db);
    std::vector<Value> priced = s.rows[0];
    priced[3] = 99.5;  // Fiyat, in no index
    Status st = tx->Update("DataStok", s.ids[0], priced);
    EXPECT_TRUE(st.ok()) << st.ToString();
    std::vector<Value> renamed = s.rows[1];
    renamed[1] = std::string("Çay demlik");
    st = tx->Update("DataStok", s.ids[1], renamed);
    EXPECT_TRUE(st.ok()) << st.ToString();
    st = tx->Delete("DataStok", s.ids[2]);
    EXPECT_TRUE(st.ok()) << st.ToString();
    std::vector<Value> unknown = s.rows[0];
    unknown[1] = std::string("yeni \uFFFF");
    st = tx->Update("DataStok", s.ids[0], unknown);
    EXPECT_EQ(st.code(), Code::kNotSupported) << st.ToString();
    EXPECT_NE(st.message().find("index StokAd of table DataStok"), std::string::npos)
        << st.message();
    ASSERT_TRUE(tx->Commit().ok());
  }
  auto after = (*db)->Read("DataStok");
  ASSERT_TRUE(after.ok());
  ASSERT_EQ((*after)->rows.size(), 2u);
  EXPECT_EQ((*after)->rows[0][3], Value(99.5));
  EXPECT_EQ((*after)->rows[0][1], s.rows[0][1]);
  EXPECT_EQ((*after)->rows[1][1], Value(std::string("Çay demlik")));
  auto problems = CheckDatabase(path);
  ASSERT_TRUE(problems.ok());
  for (const auto& p : *problems) ADD_FAILURE() << p;
  OracleRun validated = JackcessCheck(path);
  EXPECT_EQ(validated.exitCode, 0) << validated.output;
  EXPECT_EQ(RowDifference(OurRows(**db, "DataStok"), JackcessRows(path, "DataStok")), "");
}

}  // namespace
}  // namespace jet::testing
