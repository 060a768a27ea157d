// Values the engine refuses to write (not finite, beyond the column type, dates outside
// years 100 to 9999, text holding NUL), and values of that kind already in a file, which
// stay readable and survive an update that leaves them as they are.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "jet/database.h"
#include "jet/value_rules.h"
#include "write_test_support.h"

namespace jet::testing {
namespace {

// Reads the whole file in binary mode, so bytes compare exactly on each platform. A file that
// cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// Replaces the file's whole content. The stream is closed when `out` goes out of scope, so the
// bytes are there for a Database::Open that follows the call.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The value's bytes as they lie in memory, 4 for a float and 8 for a double. They serve as search
// patterns for Replace, and they let NaN be compared, which == cannot do because NaN differs from
// itself.
template <typename T>
std::vector<uint8_t> BytesOf(T value) {
  std::vector<uint8_t> out(sizeof(T));
  std::memcpy(out.data(), &value, sizeof(T));
  return out;
}

// Replaces the one occurrence of `from` in the file with `to` (same length).
void Replace(const std::string& path, const std::vector<uint8_t>& from,
             const std::vector<uint8_t>& to) {
  std::vector<uint8_t> bytes = FileBytes(path);
  auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
  ASSERT_NE(at, bytes.end());
  // A second match, searched from one byte further on, would mean the pattern might sit in some
  // other structure of the file. The ASSERTs leave just this helper, so the test's own checks of
  // the odd values must follow.
  ASSERT_EQ(std::search(at + 1, bytes.end(), from.begin(), from.end()), bytes.end());
  std::copy(to.begin(), to.end(), at);
  WriteBytes(path, bytes);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kDayOfYear98 = kFirstAccessDay - 400;  // 0098-11-27

// The order of the columns matters: the cases below pick a column by its position, and PlainRow
// gives its values in the same order. Adet, at position 5, is the ordinary column that the update
// test changes.
TableSchema ValueTable() {
  TableSchema t;
  t.name = "Değerler";
  t.columns = {
      MakeColumn("Tek", ColumnType::kSingle),     MakeColumn("Çift", ColumnType::kDouble),
      MakeColumn("Tarih", ColumnType::kDateTime), MakeColumn("Metin", ColumnType::kText, 100),
      MakeColumn("Not", ColumnType::kMemo),       MakeColumn("Adet", ColumnType::kLong)};
  return t;
}

// Values chosen so their bytes occur once in the file, to be overwritten with odd ones.
std::vector<Value> PlainRow() {
  return {float(3.25f),      1234.5678,          DateTime{45000.25},
          std::string("Ğx"), std::string("not"), int64_t(1)};
}

// dir_ stands before path_ because path_ is initialised from it, and members are initialised in
// the order of declaration. Destruction runs the other way round, so db_ lets go of the database
// before dir_ is destroyed.
class ValueRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto db = Database::Create(path_, {ValueTable()});
    ASSERT_TRUE(db.ok()) << db.status().ToString();
    db_ = *db;
    auto tx = MustBegin(*db_);
    ASSERT_TRUE(tx);
    ASSERT_TRUE(tx->Insert("Değerler", PlainRow()).ok());
    ASSERT_TRUE(tx->Commit().ok());
  }
  // Reads through the database and not through a transaction, so it gives the last committed row.
  // at(0) throws on an empty table instead of reading past the end.
  RowId FirstRow() { return db_->Read("Değerler").value()->ids.at(0); }
  std::vector<Value> StoredRow() { return db_->Read("Değerler").value()->rows.at(0); }

  TempDir dir_;
  std::string path_ = dir_.File("values.mdb");
  std::shared_ptr<Database> db_;
};

TEST_F(ValueRulesTest, RefusesValuesNoColumnShouldHoldAndLeavesTheFileAlone) {
  // 1e39 is a finite double but lies above the largest float, about 3.4e38, so it would turn into
  // infinity in a Single. The strings with NUL give their length, since the constructor from a
  // plain literal would stop at the first NUL.
  const struct Case {
    const char* what;
    size_t column;
    Value value;
  } cases[] = {
      {"Single NaN", 0, float(kNaN)},
      {"Single infinity", 0, float(kInf)},
      {"1e39 into a Single", 0, 1e39},
      {"Double NaN", 1, kNaN},
      {"Double infinity", 1, kInf},
      {"Double minus infinity", 1, -kInf},
      {"date NaN", 2, DateTime{kNaN}},
      {"date infinity", 2, DateTime{kInf}},
      {"date as a NaN number", 2, kNaN},
      {"year 99, last day", 2, DateTime{kFirstAccessDay - 1}},
      {"year 99, late at night", 2, DateTime{kFirstAccessDay - 1 - 0.99}},
      {"year 0", 2, DateTime{-693959}},
      {"year -999", 2, DateTime{-1058836}},
      {"year 10000", 2, DateTime{kLastAccessDay + 1}},
      {"NUL inside Text", 3, std::string("a\0b", 3)},
      {"NUL ending Text", 3, std::string("ab\0", 3)},
      {"NUL inside Memo", 4, std::string("not\0kesilir", 11)},
  };
  const std::vector<uint8_t> before = FileBytes(path_);
  // Indexed by Case::column, so the names must keep the order of ValueTable. The refusal's message
  // has to name the column at fault.
  const std::string column[] = {"Tek", "Çift", "Tarih", "Metin", "Not"};
  for (const Case& c : cases) {
    std::vector<Value> row = PlainRow();
    row[c.column] = c.value;
    auto tx = MustBegin(*db_);
    ASSERT_TRUE(tx);
    auto inserted = tx->Insert("Değerler", row);
    EXPECT_EQ(inserted.status().code(), Code::kInvalidArgument) << c.what;
    EXPECT_NE(inserted.status().message().find(column[c.column]), std::string::npos)
        << c.what << ": " << inserted.status().message();
    // The same row goes through Update too, so both ways of writing are held to the rule. The
    // stored row has ordinary values, so the odd one counts as a change.
    Status updated = tx->Update("Değerler", FirstRow(), row);
    EXPECT_EQ(updated.code(), Code::kInvalidArgument) << c.what;
    EXPECT_TRUE(tx->Commit().ok()) << c.what;  // the refusals left nothing to write
    EXPECT_EQ(FileBytes(path_), before) << c.what;
  }
}

TEST_F(ValueRulesTest, AcceptsTheEdgesOfEachRange) {
  // Dates before 1899-12-30 are negative day numbers whose fraction counts away from zero.
  // 23:59:59 on 100-01-01 is therefore kFirstAccessDay minus 86399/86400, below the limit as a
  // plain number, and a range check has to look at the whole day.
  const struct Case {
    const char* what;
    size_t column;
    Value value;
  } cases[] = {
      {"largest Single", 0, std::numeric_limits<float>::max()},
      {"smallest Single as a double", 0, -double(std::numeric_limits<float>::max())},
      {"largest Double", 1, std::numeric_limits<double>::max()},
      {"100-01-01", 2, DateTime{kFirstAccessDay}},
      {"100-01-01 23:59:59", 2, DateTime{kFirstAccessDay - 86399.0 / 86400}},
      {"9999-12-31 23:59:59", 2, DateTime{kLastAccessDay + 86399.0 / 86400}},
      {"text without NUL", 3, std::string("Şeker\x01")},
  };
  auto tx = MustBegin(*db_);
  ASSERT_TRUE(tx);
  for (const Case& c : cases) {
    std::vector<Value> row = PlainRow();
    row[c.column] = c.value;
    EXPECT_TRUE(tx->Insert("Değerler", row).ok()) << c.what;
  }
  ASSERT_TRUE(tx->Commit().ok());
}

TEST_F(ValueRulesTest, OddStoredValuesStayReadableAndSurviveAnUpdateOfAnotherColumn) {
  db_.reset();  // the next Open reads the file afresh
  // The rules refuse these values on Insert, so they are patched into the closed file. Each
  // replacement has the length of the original, which keeps all offsets in the file valid.
  Replace(path_, BytesOf(3.25f), BytesOf(std::numeric_limits<float>::infinity()));
  Replace(path_, BytesOf(1234.5678), BytesOf(kNaN));
  Replace(path_, BytesOf(45000.25), BytesOf(kDayOfYear98));
  Replace(path_, {0x1E, 0x01, 'x', 0x00}, {0x1E, 0x01, 0x00, 0x00});  // "Ğx" -> "Ğ\0"
  auto db = Database::Open(path_);
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  db_ = *db;

  std::vector<Value> odd = StoredRow();
  ASSERT_TRUE(std::isinf(std::get<float>(odd[0])));
  ASSERT_TRUE(std::isnan(std::get<double>(odd[1])));
  ASSERT_EQ(std::get<DateTime>(odd[2]).days, kDayOfYear98);
  // Three bytes: Ğ takes two in UTF-8 and the NUL one.
  ASSERT_EQ(std::get<std::string>(odd[3]), std::string("Ğ\0", 3));

  std::vector<Value> edited = odd;
  edited[5] = int64_t(2);
  // Narrowed to float, 1e39 becomes infinity, so whether a value changed has to be judged in its
  // stored form: as values, a double 1e39 and a float infinity differ.
  edited[0] = 1e39;  // given as a double, yet the same bytes as the stored infinity
  auto tx = MustBegin(*db_);
  ASSERT_TRUE(tx);
  ASSERT_TRUE(tx->Update("Değerler", FirstRow(), edited).ok());
  // A changed odd value is refused even where the column held an odd one before.
  std::vector<Value> other = odd;
  // One day earlier is just as far out of range but is not what the file holds, so the exception
  // for unchanged values does not cover it.
  other[2] = DateTime{kDayOfYear98 - 1};
  EXPECT_EQ(tx->Update("Değerler", FirstRow(), other).code(), Code::kInvalidArgument);
  ASSERT_TRUE(tx->Commit().ok());

  const std::vector<Value> after = StoredRow();
  // Adet is 2 although the refused update carried the old 1, so the refusal left the earlier
  // update of the same transaction in place.
  EXPECT_EQ(std::get<int64_t>(after[5]), 2);
  EXPECT_EQ(BytesOf(std::get<float>(after[0])), BytesOf(std::get<float>(odd[0])));
  EXPECT_EQ(BytesOf(std::get<double>(after[1])), BytesOf(std::get<double>(odd[1])));
  EXPECT_EQ(after[2], odd[2]);
  EXPECT_EQ(after[3], odd[3]);
}

}  // namespace
}  // namespace jet::testing
