// FindRows gives the rows a scan filtered by exact equality gives, in the same order, for
// every value of every indexed column of the samples (the shop files' non-unique text
// indexes spread over many leaves) and of a file this engine wrote with thousands of rows
// under one key, keys that differ only in letter case or trailing blanks, Turkish dotted
// and dotless I, and both zeros; through a transaction it sees the transaction's own edits.
// Where no index can answer it says so, and the caller scans.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>

#include "index/general_sort_key.h"
#include "jet/database.h"
#include "sample_copy.h"
#include "test_names.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

// Groups values that compare equal (the two zeros together) under one map key.
std::string GroupOf(const Value& v) {
  std::string key(1, char('A' + v.index()));
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::string>) {
          key += x;
        } else if constexpr (std::is_same_v<T, Bytes>) {
          key.append(x.begin(), x.end());
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
          T y = x == 0 ? T(0) : x;
          key.append(reinterpret_cast<const char*>(&y), sizeof y);
        } else if constexpr (std::is_same_v<T, DateTime>) {
          double y = x.days == 0 ? 0.0 : x.days;
          key.append(reinterpret_cast<const char*>(&y), sizeof y);
        } else if constexpr (!std::is_same_v<T, Null>) {
          key.append(reinterpret_cast<const char*>(&x), sizeof x);
        }
      },
      v);
  return key;
}

// Every value of column `at` and the rows holding it, by reading every row; `reader` is a
// Database or a Transaction.
template <class Reader>
std::map<std::string, std::pair<Value, std::vector<RowId>>> RowsByValue(Reader& reader,
                                                                        const std::string& table,
                                                                        size_t at) {
  std::map<std::string, std::pair<Value, std::vector<RowId>>> groups;
  Status s = reader.Scan(table, [&](RowId id, std::vector<Value>& row) -> Result<bool> {
    auto& group = groups[GroupOf(row[at])];
    group.first = row[at];
    group.second.push_back(id);
    return true;
  });
  EXPECT_TRUE(s.ok()) << s.ToString();
  return groups;
}

// FindRows answers every value the column holds, and one it does not, as the scan does.
template <class Reader>
void ExpectIndexAnswersAsScan(Reader& reader, const std::string& table, const TableSchema& schema,
                              size_t at, const Value& absent) {
  const std::string& column = schema.columns[at].name;
  for (const auto& [group, entry] : RowsByValue(reader, table, at)) {
    const auto& [value, rows] = entry;
    auto found = reader.FindRows(table, column, value);
    ASSERT_TRUE(found.ok()) << column << ": " << found.status().ToString();
    // An index may leave nulls out; then the caller scans for them.
    if (IsNull(value) && !found->has_value()) continue;
    ASSERT_TRUE(found->has_value()) << column;
    EXPECT_EQ(**found, rows) << table << "." << column << " = " << group;
  }
  auto none = reader.FindRows(table, column, absent);
  ASSERT_TRUE(none.ok()) << none.status().ToString();
  ASSERT_TRUE(none->has_value()) << column;
  EXPECT_TRUE((*none)->empty()) << column;
}

// A value of the column's kind that no sample holds.
Value AbsentValue(ColumnType type) {
  switch (type) {
    case ColumnType::kBoolean:
      return Value(Null{});
    case ColumnType::kByte:
      return int64_t(201);
    case ColumnType::kInteger:
    case ColumnType::kLong:
      return int64_t(-31987);
    case ColumnType::kCurrency:
      return Currency{-987654321};
    case ColumnType::kSingle:
      return -98765.5f;
    case ColumnType::kDouble:
      return -98765.25;
    case ColumnType::kDateTime:
      return DateTime{-98765.25};
    case ColumnType::kText:
    case ColumnType::kMemo:
      return std::string("Hiç kimsenin değeri");
    case ColumnType::kGuid:
      return Guid{{9, 9, 9}};
    default:
      return Bytes{9, 9, 9};
  }
}

bool HasIndexOfItsOwn(const TableSchema& schema, const std::string& column) {
  return std::any_of(schema.indexes.begin(), schema.indexes.end(), [&](const Index& i) {
    return i.columns.size() == 1 && i.columns[0].name == column;
  });
}

bool LeadsAnIndex(const TableSchema& schema, const std::string& column) {
  return std::any_of(schema.indexes.begin(), schema.indexes.end(),
                     [&](const Index& i) { return i.columns[0].name == column; });
}

class SampleFindRowsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SampleFindRowsTest, EveryValueOfEveryIndexedColumnGivesTheRowsAScanGives) {
  SampleCopy copy(GetParam());
  auto db = Database::Open(copy.path());
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  auto names = (*db)->TableNames();
  ASSERT_TRUE(names.ok());
  size_t answered = 0;
  for (const std::string& table : *names) {
    auto schema = (*db)->Schema(table);
    ASSERT_TRUE(schema.ok());
    for (size_t at = 0; at < schema->columns.size(); ++at) {
      const Column& c = schema->columns[at];
      SCOPED_TRACE(table + "." + c.name);
      if (HasIndexOfItsOwn(*schema, c.name)) {
        ExpectIndexAnswersAsScan(**db, table, *schema, at, AbsentValue(c.type));
        ++answered;
      } else if (!LeadsAnIndex(*schema, c.name)) {
        auto found = (*db)->FindRows(table, c.name, AbsentValue(c.type));
        ASSERT_TRUE(found.ok()) << found.status().ToString();
        EXPECT_FALSE(found->has_value());
      }
    }
  }
  EXPECT_GT(answered, 0u);
}

// Files with non-unique (and descending, and multi-level) indexes.
INSTANTIATE_TEST_SUITE_P(Samples, SampleFindRowsTest,
                         ::testing::Values("shop/DataStok.Mdb", "shop/DataCari.Mdb",
                                           "compIndexTestV2000.mdb", "compIndexTestV2003.mdb",
                                           "testUnicodeCompV2003.mdb", "indexTestV2000.mdb",
                                           "testIndexPropertiesV2000.mdb", "fruit.mdb"),
                         [](const auto& info) {
                           return TestCaseName(std::filesystem::path(info.param).stem().string());
                         });

// Columns of the table this engine writes: Kod and Ad (descending) are indexed alone, Miktar
// too; Grup only leads an index with Kod after it; Adet has none.
constexpr size_t kKod = 0, kAd = 1, kGrup = 2, kMiktar = 3, kAdet = 4;

TableSchema LookupTable() {
  TableSchema t;
  t.name = "Hareket";
  t.columns = {MakeColumn("Kod", ColumnType::kText, 100), MakeColumn("Ad", ColumnType::kText, 200),
               MakeColumn("Grup", ColumnType::kText, 40), MakeColumn("Miktar", ColumnType::kDouble),
               MakeColumn("Adet", ColumnType::kLong)};
  t.indexes = {Index{"Kod", false, false, false, {{"Kod", false}}},
               Index{"Ad", false, false, false, {{"Ad", true}}},
               Index{"GrupKod", false, false, false, {{"Grup", false}, {"Kod", false}}},
               Index{"Miktar", false, false, false, {{"Miktar", false}}}};
  return t;
}

// Codes and how many rows hold each: one code over many leaves, codes one index key holds
// several spellings of, and fifty ordinary codes.
std::vector<std::pair<std::string, int>> Codes() {
  std::vector<std::pair<std::string, int>> codes = {
      {"KOD-A", 3000},   {"kod-a", 400},    {"Kod-A", 200},    {"İSTANBUL", 150},
      {"ISTANBUL", 150}, {"istanbul", 150}, {"ıstanbul", 150}, {"KOD", 120},
      {"KOD  ", 120},    {"Işık", 80},      {"IŞIK", 80},      {"işik", 80}};
  for (int n = 0; n < 50; ++n) codes.emplace_back("S" + std::to_string(1000 + n), 20);
  return codes;
}

std::vector<Value> LookupRow(const std::string& code, int n) {
  return {code, (n % 3 ? "ürün " : "ÜRÜN ") + std::to_string(n % 37), n % 2 ? "A" : "B",
          n % 9 == 0   ? 0.0
          : n % 9 == 1 ? -0.0
                       : double(n % 4) + 0.5,
          int64_t(n)};
}

class WrittenFindRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("Lookup.Mdb");
    auto db = Database::Create(path_, {LookupTable()});
    ASSERT_TRUE(db.ok()) << db.status().ToString();
    db_ = *db;
    std::vector<std::string> order;
    for (const auto& [code, rows] : Codes()) order.insert(order.end(), size_t(rows), code);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    // Several commits, so the trees grow by splits as a shop's do.
    for (size_t from = 0; from < order.size(); from += 1500) {
      auto tx = MustBegin(*db_);
      ASSERT_TRUE(tx);
      for (size_t i = from; i < std::min(order.size(), from + 1500); ++i) {
        ASSERT_TRUE(tx->Insert("Hareket", LookupRow(order[i], int(i))).ok());
      }
      ASSERT_TRUE(tx->Commit().ok());
    }
  }

  TempDir dir_;
  std::string path_;
  std::shared_ptr<Database> db_;
};

TEST_F(WrittenFindRowsTest, EveryIndexedColumnGivesTheRowsAScanGives) {
  const TableSchema schema = LookupTable();
  for (size_t at : {kKod, kAd, kMiktar}) {
    SCOPED_TRACE(schema.columns[at].name);
    ExpectIndexAnswersAsScan(*db_, "Hareket", schema, at, AbsentValue(schema.columns[at].type));
  }
  // The code under one key many times over: its entries fill several leaves.
  auto many = db_->FindRows("Hareket", "Kod", std::string("KOD-A"));
  ASSERT_TRUE(many.ok() && many->has_value());
  EXPECT_EQ((*many)->size(), 3000u);
  auto zeros = db_->FindRows("Hareket", "Miktar", -0.0);
  ASSERT_TRUE(zeros.ok() && zeros->has_value());
  EXPECT_EQ(**zeros, RowsByValue(*db_, "Hareket", kMiktar)[GroupOf(0.0)].second);
}

TEST_F(WrittenFindRowsTest, WithoutAnIndexOfItsOwnTheColumnIsLeftToAScan) {
  const struct {
    const char* column;
    Value value;
  } cases[] = {{"Adet", int64_t(5)}, {"Grup", std::string("A")}};
  for (const auto& c : cases) {
    auto found = db_->FindRows("Hareket", c.column, c.value);
    ASSERT_TRUE(found.ok()) << c.column << ": " << found.status().ToString();
    EXPECT_FALSE(found->has_value()) << c.column;
  }
}

TEST_F(WrittenFindRowsTest, BadQuestionsGetErrors) {
  const struct {
    const char* table;
    const char* column;
    Value value;
    Code code;
  } cases[] = {
      {"Hareket", "Yok", std::string("A"), Code::kNotFound},
      {"Yok", "Kod", std::string("A"), Code::kNotFound},
      {"Hareket", "Kod", int64_t(5), Code::kInvalidArgument},
      {"Hareket", "Miktar", std::string("0"), Code::kInvalidArgument},
  };
  for (const auto& c : cases) {
    auto found = db_->FindRows(c.table, c.column, c.value);
    EXPECT_EQ(found.status().code(), c.code) << c.table << "." << c.column;
  }
}

// A code holding a character whose key the sort order does not know (the Basic Multilingual
// Plane's noncharacters have none).
std::optional<std::string> CodeWithoutAKey() {
  for (char32_t c = 0x20; c < 0x10000; ++c) {
    if ((c >= 0xD800 && c < 0xE000) ||
        GeneralLegacyTextKey(std::u16string(1, char16_t(c)), false).ok())
      continue;
    std::string code = "KOD-A";
    if (c < 0x80) {
      code += char(c);
    } else if (c < 0x800) {
      code += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    } else {
      code += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    }
    return code;
  }
  return std::nullopt;
}

TEST_F(WrittenFindRowsTest, AValueWithoutAKeyIsNeverAnsweredWrongly) {
  std::optional<std::string> text = CodeWithoutAKey();
  if (!text) {
    GTEST_SKIP() << "every character has a key";
  }
  auto found = db_->FindRows("Hareket", "Kod", *text);
  ASSERT_TRUE(found.ok()) << found.status().ToString();
  if (found->has_value()) {
    EXPECT_TRUE((*found)->empty());
  }
}

TEST_F(WrittenFindRowsTest, ATransactionSeesItsOwnInsertsEditsAndDeletes) {
  const TableSchema schema = LookupTable();
  auto tx = MustBegin(*db_);
  ASSERT_TRUE(tx);
  const auto before = RowsByValue(*db_, "Hareket", kKod);
  const auto& kodA = before.at(GroupOf(std::string("KOD-A"))).second;
  const auto& kod = before.at(GroupOf(std::string("KOD"))).second;
  for (size_t i = 0; i < kodA.size(); i += 4) ASSERT_TRUE(tx->Delete("Hareket", kodA[i]).ok());
  for (size_t i = 1; i < kodA.size(); i += 4) {  // to another spelling of the same key
    ASSERT_TRUE(tx->Update("Hareket", kodA[i], LookupRow("kod-A", int(i))).ok());
  }
  for (size_t i = 0; i < kod.size(); i += 2) {  // a longer row, which may have to move
    std::vector<Value> row = LookupRow("KOD  ", int(i));
    row[kAd] = std::string(90, 'Z');
    ASSERT_TRUE(tx->Update("Hareket", kod[i], row).ok());
  }
  for (int n = 0; n < 600; ++n) ASSERT_TRUE(tx->Insert("Hareket", LookupRow("İstanbul", n)).ok());

  for (size_t at : {kKod, kAd}) {
    SCOPED_TRACE(std::string("in the transaction, ") + schema.columns[at].name);
    ExpectIndexAnswersAsScan(*tx, "Hareket", schema, at, AbsentValue(ColumnType::kText));
  }
  // Readers outside see the file as it was until the commit.
  EXPECT_EQ(**db_->FindRows("Hareket", "Kod", std::string("KOD-A")), kodA);
  ASSERT_TRUE(tx->Commit().ok());
  for (size_t at : {kKod, kAd}) {
    SCOPED_TRACE(std::string("after the commit, ") + schema.columns[at].name);
    ExpectIndexAnswersAsScan(*db_, "Hareket", schema, at, AbsentValue(ColumnType::kText));
  }
  EXPECT_EQ((**db_->FindRows("Hareket", "Kod", std::string("İstanbul"))).size(), 600u);
}

}  // namespace
}  // namespace jet::testing
