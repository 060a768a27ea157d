// Data sources: when a record source takes effect, what a held set keeps, missing files,
// rows added through a set, changes made by another program, and the start-up routine.
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

#include "store/criterion.h"
#include "store/data_sources.h"
#include "store/record_set.h"
#include "store/store_error.h"
#include "store_fixture.h"

namespace store::testing {
namespace {

using DataSourceTest = StoreTest;

// Rows are read by number through TextAt, so listing a column leaves the set's current record
// alone; tests check the position right after calling this.
QStringList Column(RecordSet& set, int ordinal) {
  QStringList out;
  for (int row = 0; row < set.RecordCount(); ++row) out << set.TextAt(row, ordinal);
  return out;
}

TEST_F(DataSourceTest, RecordSourceTakesEffectOnlyAtRefreshAndHeldSetsStayReadable) {
  // Storage order B, A, C matches neither sort used below: by name it is C, A, B and by code A, B,
  // C. Unsorted rows can't pass for either.
  InsertStok({{"B", "Zeytin"}, {"A", "Peynir"}, {"C", "Ayran"}});
  auto source = Open("DataStok", StokFile(), "Select * From DataStok Order By StokAd Asc");
  auto held = source->Recordset();
  EXPECT_EQ(Column(*held, 0), QStringList({"C", "A", "B"}));

  source->setRecordSource(
      RecordSource::FromStatement("Select * From DataStok Order By StokKod Asc"));
  EXPECT_EQ(source->Recordset(), held);  // nothing changes before the refresh
  // Moves the held set off its first record, Ayran, to Peynir at row 1, so the checks at the end
  // can tell a kept position from one reset by the refresh.
  held->FindFirst(Criterion::BeginsWith("StokAd", "P"));

  source->Refresh();
  auto fresh = source->Recordset();
  EXPECT_NE(fresh, held);
  EXPECT_EQ(Column(*fresh, 0), QStringList({"A", "B", "C"}));
  EXPECT_EQ(fresh->Field("StokKod").toString(), "A");  // first record after a refresh
  // The set taken before the refresh keeps its order, position and find result.
  EXPECT_EQ(Column(*held, 0), QStringList({"C", "A", "B"}));
  EXPECT_FALSE(held->NoMatch());
  EXPECT_EQ(held->Field("StokAd").toString(), "Peynir");
}

TEST_F(DataSourceTest, MissingFileGivesEmptySetsQuietlyAndSavesExplainWhy) {
  // The fixture's file is removed before the source gets its name, so the source never had a
  // readable file.
  QFile::remove(CariFile());
  DataSource source("DataCari", cache_);
  source.setDatabaseName(CariFile());
  source.setRecordSource(RecordSource::FromStatement("Select * From DataCari Order By Unvan Asc"));
  EXPECT_NO_THROW(source.Refresh());
  auto set = source.Recordset();
  EXPECT_EQ(set->RecordCount(), 0);
  // A find on an empty set is allowed: it throws nothing and only reports no match.
  set->FindFirst(Criterion::BeginsWith("Unvan", "A"));
  EXPECT_TRUE(set->NoMatch());
  try {
    // The refusal has to come from AddNew itself, before any field is filled in, not from a later
    // Update.
    set->AddNew();
    ADD_FAILURE() << "a save into a missing file was accepted";
  } catch (const StoreError& e) {
    EXPECT_TRUE(e.message().startsWith("DataCari.Mdb açılamadı.")) << e.message().toStdString();
  }
  // The scope's constructor must throw, so no scope exists afterwards and there is nothing to roll
  // back.
  EXPECT_THROW(TransactionScope scope({set.get()}), StoreError);
}

TEST_F(DataSourceTest, RowsAddedThroughTheSetShowUntilTheNextRefresh) {
  // Ahmet sorts before Berk. A new row placed by the sort would be at 0, one appended is at 1, so
  // the two outcomes can't be confused.
  InsertCari({{"2", "Berk"}});
  auto source = Open("DataCari", CariFile(), "Select * From DataCari Order By Unvan Asc");
  QSignalSpy inserted(source.get(), &DataSource::rowInserted);
  auto set = source->Recordset();
  set->AddNew();
  set->SetField(0, QString("1"));
  set->SetField(1, QString("Ahmet"));
  set->Update();
  // Shown at the end of the open set; the current record stays where it was.
  EXPECT_EQ(Column(*set, 1), QStringList({"Berk", "Ahmet"}));
  EXPECT_EQ(set->Field(1).toString(), "Berk");
  ASSERT_EQ(inserted.count(), 1);
  // The signal's first argument is the row's index in the open set: 1, the last of two rows.
  EXPECT_EQ(inserted.at(0).at(0).toInt(), 1);
  source->Refresh();
  EXPECT_EQ(Column(*source->Recordset(), 1), QStringList({"Ahmet", "Berk"}));
}

TEST_F(DataSourceTest, SeesAChangeMadeByAnotherProgram) {
  InsertCari({{"1", "Ali"}});
  auto source = Open("DataCari", CariFile(), "DataCari");
  // Kept until the end to show that a set opened before the other program's row still counts 1.
  const auto before = source->Recordset();
  source->Refresh();
  EXPECT_EQ(source->Recordset()->RecordCount(), 1);

  // Another handle on the same file, as a second program has: our handle's cache must
  // notice the file changed underneath it.
  const QString other = Folder() + "/other.mdb";
  // The link gives the same file a second path, so the insert below goes in under another name
  // while the source keeps its own.
  ASSERT_TRUE(QFile::link(CariFile(), other));
  Insert(other, "DataCari", {{std::string("2"), std::string("Veli")}});
  source->Refresh();
  EXPECT_EQ(Column(*source->Recordset(), 1), QStringList({"Ali", "Veli"}));
  EXPECT_EQ(before->RecordCount(), 1);
}

TEST_F(DataSourceTest, OpeningTheDataSourcesStandsEachOnItsFirstRecordInNameOrder) {
  InsertCari({{"2", "Zafer"}, {"1", "Ayşe"}});
  // Expected order is Cips, Çay, Şeker: Ç counts as a letter of its own after C. Treating it as a
  // plain C would put Çay first, as "ca" comes before "ci".
  InsertStok({{"S2", "Çay"}, {"S1", "Şeker"}, {"S3", "Cips"}});
  Insert(StokFile(), "StokHareket", {{std::string("Ayşe"), std::string("Çay"), 2.0}});
  DataSource cari("DataCari", cache_), stok("DataStok", cache_), har("DataStokHar", cache_);
  // The spy is attached before opening because the signal is sent during OpenDataSources; the
  // check asks for at least one, not an exact count.
  QSignalSpy repositioned(&stok, &DataSource::repositioned);
  OpenDataSources(Folder(), cari, stok, har);
  EXPECT_EQ(cari.Recordset()->Field("Unvan").toString(), "Ayşe");
  EXPECT_EQ(Column(*stok.Recordset(), 1), QStringList({"Cips", "Çay", "Şeker"}));
  EXPECT_EQ(stok.Recordset()->AbsolutePosition(), 0);
  EXPECT_GE(repositioned.count(), 1);
  EXPECT_EQ(har.Recordset()->RecordCount(), 1);
  EXPECT_EQ(har.DatabaseName(), stok.DatabaseName());
}

TEST_F(DataSourceTest, OpeningWithoutDataFilesLeavesEveryDataSourceEmpty) {
  QFile::remove(CariFile());
  QFile::remove(StokFile());
  DataSource cari("DataCari", cache_), stok("DataStok", cache_), har("DataStokHar", cache_);
  OpenDataSources(Folder(), cari, stok, har);
  for (DataSource* s : {&cari, &stok, &har}) {
    EXPECT_EQ(s->Recordset()->RecordCount(), 0) << s->name().toStdString();
    // An empty set must stand at its end at once, since there is no first record to stand on.
    EXPECT_TRUE(s->Recordset()->AtEOF());
  }
}

TEST_F(DataSourceTest, MovementFilterSelectsOneCodeLiterallyInDateOrder) {
  const auto day = [](double d) { return jet::Value(jet::DateTime{d}); };
  // Quantity is at ordinal 2 and date at 6; the quantities all differ, so column 2 alone tells
  // which rows came back and in what order.
  auto row = [&](const char* code, double date, double qty) {
    return std::vector<jet::Value>{
        std::string("x"), std::string("y"), qty, 1.0, 1.0, 1.0, day(date),
        int64_t{1},       std::string(code)};
  };
  // Codes chosen to trip a filter built as text: a quote, a wildcard and a twin differing only in
  // letter case. Dates 3 and 1 for A'1 are stored in reverse, so 10 must come before 30.
  Insert(StokFile(), "StokHareket",
         {row("A'1", 3, 30), row("A'1", 1, 10), row("A%", 2, 20), row("a'1", 0, 5)});
  auto source = Open("DataStokHar", StokFile(), "StokHareket");
  source->setRecordSource(RecordSource::Movements("A'1"));
  source->Refresh();
  EXPECT_EQ(Column(*source->Recordset(), 2), QStringList({"10", "30"}));
  // A find on the filtered set answers with positions in that set, and never with a row of
  // another code that holds the wanted value.
  auto set = source->Recordset();
  // Quantity 30 is the first row stored but second by date, so the answer is 1, the position in
  // the set and not in the table.
  EXPECT_EQ(set->FindRow(Criterion::Equals("Miktar", "30")), 1);
  // Unlike the filter, which keeps a'1 out, BeginsWith ignores letter case: "a'" finds A'1 at row
  // 0.
  EXPECT_EQ(set->FindRow(Criterion::BeginsWith("StokKod", "a'")), 0);
  EXPECT_EQ(set->FindRow(Criterion::Equals("Miktar", "5")), -1);
  // Read as a pattern, A% would also bring in the A'1 rows; only quantity 20 may appear.
  source->setRecordSource(RecordSource::Movements("A%"));
  source->Refresh();
  EXPECT_EQ(Column(*source->Recordset(), 2), QStringList({"20"}));
  source->setRecordSource(RecordSource::Movements("B"));
  source->Refresh();
  EXPECT_EQ(source->Recordset()->RecordCount(), 0);
}

TEST_F(DataSourceTest, RecordSourceWithAnUnknownColumnOpensEmptyAndSaysSo) {
  InsertCari({{"1", "Ali"}});
  DataSource source("DataCari", cache_);
  source.setDatabaseName(CariFile());
  source.setRecordSource(RecordSource::OrderedBy("DataCari", "Yok"));
  EXPECT_THROW(source.Refresh(), StoreError);
  // Even after the throw, Recordset gives a usable empty set, so callers need no null check.
  EXPECT_EQ(source.Recordset()->RecordCount(), 0);
  EXPECT_NO_THROW(RefreshDataSource(source));  // the routine skips the failing step
}

}  // namespace
}  // namespace store::testing
