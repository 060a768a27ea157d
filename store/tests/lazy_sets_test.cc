// Sets read no more of the file than what is shown: opening counts the table's rows without
// reading them; a set in storage order over a big table lists the row ids and reads by id
// only the rows asked for, never moving a row it handed out; one item's movements are found
// without holding the movement table. What another program writes is still seen, and a row
// it deleted before we read it is never shown as another row.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <QSignalSpy>

#include "fake_database.h"
#include "jet/fault_file_system.h"
#include "set_rows.h"
#include "store/columns.h"
#include "store/data_source.h"
#include "store/database_opener.h"
#include "store/record_set.h"
#include "store/store_error.h"
#include "store/value_text.h"
#include "store_fixture.h"
#include "value_convert.h"

namespace store::testing {
namespace {

constexpr int kItems = 20;
constexpr int kPerItem = 60;  // movements of each item, interleaved in storage order

std::string Code(int item) { return "S" + std::to_string(item); }

QString DateText(const jet::Value& v) { return ValueText(ToVariant(v)); }

// The program's own file finds one code's movements through its StokKod index; a shop's
// older file without it, through the code map.
enum class CodeIndex { kInTheFile, kNone };

void PrintTo(CodeIndex c, std::ostream* os) {
  *os << (c == CodeIndex::kNone ? "a file without the StokKod index" : "the StokKod index");
}

class LazySetsTest : public StoreTest, public ::testing::WithParamInterface<CodeIndex> {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (GetParam() == CodeIndex::kNone) DropMovementIndexes();
    std::vector<std::vector<jet::Value>> rows;
    for (int k = 0; k < kItems * kPerItem; ++k) {
      // Dates fall as rows go on, so an item's date order is not its storage order.
      rows.push_back(Movement(Code(k % kItems), 40000.0 - k));
    }
    Insert(StokFile(), "StokHareket", rows);
    cache_.SetReadByIdFrom(100);
    auto real = jet::Database::Open(StokFile().toStdString(), &ours_);
    ASSERT_TRUE(real.ok()) << real.status().ToString();
    ours_db_ = std::make_shared<FailingDatabase>(*real);
    UseOurs();
    movements_ = std::make_unique<DataSource>("DataStokHar", cache_);
    movements_->setDatabaseName(StokFile());
    movements_->setRecordSource(RecordSource::Table("StokHareket"));
  }

  void DropMovementIndexes() {
    std::vector<jet::TableSchema> tables;
    {
      auto db = jet::Database::Open(StokFile().toStdString());
      ASSERT_TRUE(db.ok()) << db.status().ToString();
      for (const char* name : {"DataStok", "StokHareket"}) {
        auto schema = (*db)->Schema(name);
        ASSERT_TRUE(schema.ok()) << schema.status().ToString();
        tables.push_back(*schema);
      }
    }
    tables[1].indexes.clear();
    const std::string copy = StokFile().toStdString() + ".new";
    ASSERT_TRUE(jet::Database::Create(copy, tables).ok());
    ASSERT_EQ(std::rename(copy.c_str(), StokFile().toStdString().c_str()), 0);
  }
  void UseOurs() {
    cache_.SetOpener(
        [db = ours_db_](const QString&) -> jet::Result<std::shared_ptr<jet::Database>> {
          return std::shared_ptr<jet::Database>(db);
        });
  }
  // Rows one step read: by a whole-table read, a scan or one by one.
  template <class Step>
  int64_t RowsRead(Step step) {
    const auto table = ReadTable(StokFile(), "StokHareket");
    ours_db_->ResetCounts();
    step();
    return ours_db_->tableReads * static_cast<int64_t>(table->rows.size()) + ours_db_->rowsScanned +
           ours_db_->rowReads;
  }
  // The other program: its own handle on the file.
  void TheyInsert(const std::vector<jet::Value>& row) {
    auto db = jet::Database::Open(StokFile().toStdString(), &theirs_);
    ASSERT_TRUE(db.ok()) << db.status().ToString();
    auto t = (*db)->Begin();
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE((*t)->Insert("StokHareket", row).ok());
    ASSERT_TRUE((*t)->Commit().ok());
  }
  void TheyDeleteRow(int index) {
    auto db = jet::Database::Open(StokFile().toStdString(), &theirs_);
    ASSERT_TRUE(db.ok()) << db.status().ToString();
    auto t = (*db)->Begin();
    ASSERT_TRUE(t.ok());
    auto table = (*t)->Read("StokHareket");
    ASSERT_TRUE(table.ok());
    ASSERT_TRUE((*t)->Delete("StokHareket", (*table)->ids[index]).ok());
    ASSERT_TRUE((*t)->Commit().ok());
  }
  // The dates of a set, as its rows show them.
  static QStringList Dates(RecordSet& set) {
    QStringList out;
    for (int row = 0; row < set.RecordCount(); ++row) {
      out << set.TextAt(row, stokhareket::kTarih);
    }
    return out;
  }
  // Every movement in storage order, as a set opened now and read whole shows it.
  std::shared_ptr<RecordSet> ReadAllInOrder() {
    auto all = std::make_unique<DataSource>("All", cache_);
    all->setDatabaseName(StokFile());
    all->setRecordSource(RecordSource::Table("StokHareket"));
    all->Refresh();
    auto set = all->Recordset();
    set->TextAt(set->RecordCount() - 1, stokhareket::kTarih);
    return set;
  }
  // One item's dates as a fresh read of the whole table orders them (ties in storage order).
  QStringList DatesOf(const std::string& code) {
    const auto table = ReadTable(StokFile(), "StokHareket");
    std::vector<double> days;
    for (const auto& row : table->rows) {
      if (row[stokhareket::kStokKod] == jet::Value(code)) {
        days.push_back(std::get<jet::DateTime>(row[stokhareket::kTarih]).days);
      }
    }
    std::stable_sort(days.begin(), days.end());
    QStringList out;
    for (double d : days) out << DateText(jet::DateTime{d});
    return out;
  }

  jet::FaultFileSystem ours_{jet::FileSystem::Default()};
  jet::FaultFileSystem theirs_{jet::FileSystem::Default()};
  std::shared_ptr<FailingDatabase> ours_db_;
  std::unique_ptr<DataSource> movements_;
};

TEST_P(LazySetsTest, OpeningCountsTheRowsAndReadingThemIsWhatCosts) {
  constexpr int kRows = kItems * kPerItem;
  EXPECT_EQ(RowsRead([&] { movements_->Refresh(); }), 0);
  auto set = movements_->Recordset();
  EXPECT_EQ(set->RecordCount(), kRows);
  EXPECT_EQ(RowsRead([&] {
              set->MoveLast();
              set->MoveFirst();
            }),
            0);
  const int64_t firstRows = RowsRead([&] { set->TextAt(0, stokhareket::kTarih); });
  EXPECT_GT(firstRows, 0);
  EXPECT_LE(firstRows, RowsById::kBlockRows) << "the first row read more than its neighbours";
  EXPECT_EQ(RowsRead([&] { set->TextAt(1, stokhareket::kTarih); }), 0);
  // The last row costs the rows near it, not every row before it.
  EXPECT_LE(RowsRead([&] { set->TextAt(kRows - 1, stokhareket::kTarih); }), RowsById::kBlockRows);
  EXPECT_EQ(set->TextAt(kRows - 1, stokhareket::kTarih),
            DateText(ReadTable(StokFile(), "StokHareket")->rows.back()[stokhareket::kTarih]));

  // A sorted set reads the table when its first row is read, not when it opens.
  auto byDate = std::make_unique<DataSource>("ByDate", cache_);
  byDate->setDatabaseName(StokFile());
  byDate->setRecordSource(RecordSource::OrderedBy("StokHareket", "Tarih"));
  EXPECT_EQ(RowsRead([&] { byDate->Refresh(); }), 0);
  EXPECT_EQ(byDate->Recordset()->TextAt(0, stokhareket::kTarih),
            DatesOf(Code((kItems * kPerItem - 1) % kItems)).front());
}

TEST_P(LazySetsTest, ASetReadByIdKeepsEveryRowWhereItShowedIt) {
  movements_->Refresh();
  auto set = movements_->Recordset();
  const auto stored = ReadTable(StokFile(), "StokHareket");
  QStringList storedDates;
  for (const auto& row : stored->rows) storedDates << DateText(row[stokhareket::kTarih]);
  const auto storedDate = [&](int i) { return storedDates[i]; };
  ASSERT_EQ(set->TextAt(5, stokhareket::kTarih), storedDate(5));
  set->SetAbsolutePosition(10);
  const QString tenth = set->TextAt(10, stokhareket::kTarih);

  // Rows they delete or add after ours were listed change nothing we showed; their new
  // row comes with the next refresh.
  TheyDeleteRow(3);
  const auto theirs = Movement("S999", 1.0);
  TheyInsert(theirs);
  EXPECT_EQ(set->TextAt(3, stokhareket::kTarih), storedDate(3));
  const QStringList all = Dates(*set);
  EXPECT_EQ(all[10], tenth);
  EXPECT_EQ(all, storedDates);
  EXPECT_TRUE(Dates(*ReadAllInOrder()).contains(DateText(theirs[stokhareket::kTarih])));

  // A delete takes away the row the set shows there, whatever moved in the file.
  set->SetAbsolutePosition(10);
  set->Delete();
  const auto after = ReadTable(StokFile(), "StokHareket");
  EXPECT_EQ(after->rows.size(), stored->rows.size() - 1);  // theirs -1 +1, ours -1
  for (const auto& id : after->ids) EXPECT_FALSE(id == stored->ids[10]);

  // A set that has read only the rows near one deletes and edits there without reading
  // another row, and then shows every row past the ones it changed: none twice, none lost.
  movements_->Refresh();
  set = movements_->Recordset();
  const int64_t part = RowsRead([&] { set->TextAt(20, stokhareket::kTarih); });
  QStringList expected = Dates(*ReadAllInOrder());
  set->SetAbsolutePosition(20);
  expected.removeAt(20);
  set->SetAbsolutePosition(21);  // the row after the deleted one, at 20 once it is gone
  EXPECT_EQ(RowsRead([&] {
              set->SetAbsolutePosition(20);
              set->Delete();
              set->MoveNext();
              set->Edit();
              set->SetField(stokhareket::kMiktar, QString("7"));
              set->Update();
            }),
            0);
  EXPECT_EQ(set->TextAt(20, stokhareket::kMiktar), "7");
  EXPECT_EQ(set->RecordCount(), static_cast<int>(expected.size()));
  EXPECT_EQ(Dates(*set), expected);
  EXPECT_LT(part, static_cast<int64_t>(expected.size()));
  EXPECT_EQ(ReadTable(StokFile(), "StokHareket")->rows.size(), expected.size());
}

TEST_P(LazySetsTest, ARowDeletedElsewhereBeforeItWasReadIsNoOtherRowAndStartsTheListsOverOnce) {
  constexpr int kRows = kItems * kPerItem;
  movements_->Refresh();
  auto set = movements_->Recordset();
  ASSERT_FALSE(set->TextAt(0, stokhareket::kTarih).isEmpty());  // the ids are listed
  const auto stored = ReadTable(StokFile(), "StokHareket");
  const auto storedDate = [&](int i) { return DateText(stored->rows[i][stokhareket::kTarih]); };
  TheyDeleteRow(500);
  QSignalSpy reset(movements_.get(), &DataSource::reset);
  EXPECT_EQ(set->TextAt(500, stokhareket::kTarih), "") << "the row is gone";
  EXPECT_EQ(set->TextAt(499, stokhareket::kTarih), storedDate(499));
  EXPECT_EQ(set->TextAt(501, stokhareket::kTarih), storedDate(501));
  QCoreApplication::processEvents();
  EXPECT_EQ(reset.count(), 1);
  (void)Dates(*set);  // read again once its block was let go: no second reset
  QCoreApplication::processEvents();
  EXPECT_EQ(reset.count(), 1);

  // Changing the gone row is refused; nothing else is changed.
  set->SetAbsolutePosition(500);
  set->Edit();
  set->SetField(stokhareket::kMiktar, QString("7"));
  EXPECT_THROW(set->Update(), StoreError);
  set->CancelUpdate();
  EXPECT_THROW(set->Delete(), StoreError);
  EXPECT_EQ(ReadTable(StokFile(), "StokHareket")->rows.size(), stored->rows.size() - 1);
  movements_->Refresh();
  EXPECT_EQ(movements_->Recordset()->RecordCount(), kRows - 1);

  // A file that can no longer be read empties the set and is named, never a crash.
  set = movements_->Recordset();
  ASSERT_FALSE(set->TextAt(0, stokhareket::kTarih).isEmpty());
  ours_.FailReadAt(ours_.readCount() + 1);
  EXPECT_THROW(set->TextAt(kRows - 2, stokhareket::kTarih), StoreError);
  EXPECT_EQ(set->RecordCount(), 0);
  EXPECT_TRUE(set->AtEOF());
  QCoreApplication::processEvents();
  EXPECT_FALSE(movements_->fileProblem().isEmpty());
  ours_.FailReadAt(-1);
}

TEST_P(LazySetsTest, ASetEmptiedByAFailedReadTakesNothingBackWhenItsScopeRollsBack) {
  constexpr int kRows = kItems * kPerItem;
  movements_->Refresh();
  auto set = movements_->Recordset();
  ASSERT_FALSE(set->TextAt(10, stokhareket::kTarih).isEmpty());
  set->SetAbsolutePosition(10);
  {
    TransactionScope scope({set.get()});
    set->Delete();
    ours_.FailReadAt(ours_.readCount() + 1);
    EXPECT_THROW(set->TextAt(kRows - 2, stokhareket::kTarih), StoreError);
    ours_.FailReadAt(-1);
    EXPECT_EQ(set->RecordCount(), 0);
  }  // rolled back: the delete's row has no place to come back to
  EXPECT_EQ(set->RecordCount(), 0);
  EXPECT_TRUE(set->AtEOF());
  EXPECT_THROW(set->TextAt(0, stokhareket::kTarih), StoreError);
  EXPECT_THROW(set->AddNew(), StoreError);
  EXPECT_EQ(ReadTable(StokFile(), "StokHareket")->rows.size(), static_cast<size_t>(kRows));
}

TEST_P(LazySetsTest, OneItemsMovementsAreFoundWithoutHoldingTheTable) {
  for (const std::string code : {"S7", "S0", "S19"}) {
    movements_->setRecordSource(RecordSource::Movements(QString::fromStdString(code)));
    movements_->Refresh();
    EXPECT_EQ(Dates(*movements_->Recordset()), DatesOf(code)) << code;
  }
  movements_->setRecordSource(RecordSource::Movements("S404"));
  movements_->Refresh();
  EXPECT_EQ(movements_->Recordset()->RecordCount(), 0);

  // Our own saves: a new line of S7, a line moved from S7 to S8 and one deleted.
  movements_->setRecordSource(RecordSource::Movements("S7"));
  movements_->Refresh();
  auto lines = movements_->Recordset();
  lines->AddNew();
  lines->SetField(stokhareket::kStokKod, QString("S7"));
  lines->SetField(stokhareket::kTarih, QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
  lines->Update();
  lines->MoveFirst();
  lines->Edit();
  lines->SetField(stokhareket::kStokKod, QString("S8"));
  lines->Update();
  lines->MoveLast();
  lines->MovePrevious();
  lines->Delete();
  const int64_t tapS7 = RowsRead([&] { movements_->Refresh(); });
  EXPECT_EQ(Dates(*movements_->Recordset()), DatesOf("S7"));
  EXPECT_EQ(movements_->Recordset()->RecordCount(), kPerItem - 1);
  movements_->setRecordSource(RecordSource::Movements("S8"));
  const int64_t tapS8 = RowsRead([&] { movements_->Refresh(); });
  EXPECT_EQ(Dates(*movements_->Recordset()), DatesOf("S8"));
  EXPECT_EQ(movements_->Recordset()->RecordCount(), kPerItem + 1);
  // Each reads its own lines: our saves kept the rows of each code without a scan.
  EXPECT_EQ(tapS7, kPerItem - 1);
  EXPECT_EQ(tapS8, kPerItem + 1);

  // Another program's line is seen at the next refresh.
  TheyInsert(Movement("S8", 50000.0));
  movements_->Refresh();
  EXPECT_EQ(movements_->Recordset()->RecordCount(), kPerItem + 2);
  EXPECT_EQ(Dates(*movements_->Recordset()), DatesOf("S8"));
}

TEST_P(LazySetsTest, RowsThatDifferFromTheCountAtOpeningStartTheListsOver) {
  auto byDate = std::make_unique<DataSource>("ByDate", cache_);
  byDate->setDatabaseName(StokFile());
  byDate->setRecordSource(RecordSource::OrderedBy("StokHareket", "Tarih"));
  byDate->Refresh();
  auto set = byDate->Recordset();
  ASSERT_EQ(set->RecordCount(), kItems * kPerItem);
  TheyInsert(Movement("S1", 1.0));  // before the set read a row
  QSignalSpy reset(byDate.get(), &DataSource::reset);
  EXPECT_EQ(set->TextAt(0, stokhareket::kTarih), DatesOf("S1").front());
  EXPECT_EQ(set->RecordCount(), kItems * kPerItem + 1);
  EXPECT_EQ(reset.count(), 0) << "a list is told in the middle of reading a row";
  QCoreApplication::processEvents();
  EXPECT_EQ(reset.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, LazySetsTest,
                         ::testing::Values(CodeIndex::kInTheFile, CodeIndex::kNone),
                         [](const auto& info) {
                           return info.param == CodeIndex::kNone ? "WithoutCodeIndex"
                                                                 : "WithCodeIndex";
                         });

}  // namespace
}  // namespace store::testing
