// The data files of the application folder are found whatever the letter case of their
// names, and no second file is ever made beside one spelled differently.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "store/data_source.h"
#include "store/data_sources.h"
#include "store/record_set.h"
#include "store/store_error.h"
#include "store/table_layouts.h"
#include "store_fixture.h"

namespace store::testing {
namespace {

class DataFilesTest : public StoreTest {
 protected:
  // Gives the two data files of the folder the names `cari` and `stok`.
  void Rename(const QString& cari, const QString& stok) {
    ASSERT_TRUE(QFile::rename(CariFile(), Folder() + "/" + cari));
    ASSERT_TRUE(QFile::rename(StokFile(), Folder() + "/" + stok));
  }
  QStringList Files() const { return QDir(Folder()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(DataFilesTest, DataFilesNamedInAnotherLetterCaseAreOpenedAndSavedInto) {
  InsertCari({{"1", "Ayşe"}});
  InsertStok({{"S1", "Çay"}});
  Insert(StokFile(), "StokHareket", {{std::string("Ayşe"), std::string("Çay"), 2.0}});
  Rename("DataCari.mdb", "DATASTOK.MDB");

  DataSource cari("DataCari"), stok("DataStok"), har("DataStokHar");
  OpenDataSources(Folder(), cari, stok, har);
  EXPECT_EQ(cari.Recordset()->Field("Unvan").toString(), "Ayşe");
  EXPECT_EQ(stok.Recordset()->Field("StokAd").toString(), "Çay");
  EXPECT_EQ(har.Recordset()->RecordCount(), 1);

  auto set = cari.Recordset();
  set->AddNew();
  set->SetField("CariKod", "2");
  set->SetField("Unvan", "Veli");
  ASSERT_NO_THROW(set->Update());
  const auto rows = ReadTable(Folder() + "/DataCari.mdb", "DataCari");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->rows.size(), 2u);

  ASSERT_TRUE(CreateDataFiles(Folder()).ok());  // as a first start would, finding both
  EXPECT_EQ(Files(), QStringList({"DATASTOK.MDB", "DataCari.mdb"}));
}

TEST_F(DataFilesTest, TheExactSpellingWinsOverAnotherCase) {
  InsertCari({{"1", "Kopya"}});
  ASSERT_TRUE(QFile::copy(CariFile(), Folder() + "/datacari.mdb"));
  QFile::remove(CariFile());
  ASSERT_TRUE(CreateDataFiles(Folder()).ok());
  EXPECT_EQ(Files(), QStringList({"DataStok.Mdb", "datacari.mdb"}));  // nothing made beside it

  ASSERT_TRUE(QFile::copy(Folder() + "/datacari.mdb", CariFile()));
  Insert(CariFile(), "DataCari", {{std::string("2"), std::string("Asıl")}});
  DataSource cari("DataCari"), stok("DataStok"), har("DataStokHar");
  OpenDataSources(Folder(), cari, stok, har);
  EXPECT_EQ(cari.DatabaseName(), CariFile());
  EXPECT_EQ(cari.Recordset()->RecordCount(), 2);
}

}  // namespace
}  // namespace store::testing
