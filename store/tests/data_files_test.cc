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
#include "jet/database.h"
#include "jet/fault_file_system.h"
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

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A save cut short leaves its journal; then the shop puts back DataStok.Mdb from a backup.
// The journal is not the restored copy's: it is kept aside, the copy is read as it stands at
// once, and one notice names the data file and the journal's new name.
TEST_F(DataFilesTest, AJournalMadeForAnotherCopyIsKeptAsideAndSaidOnce) {
  InsertStok({{"S1", "Çay"}});
  const QByteArray backup = Bytes(StokFile());
  InsertStok({{"S2", "Şeker"}});
  {
    jet::FaultFileSystem fault(jet::FileSystem::Default());
    auto db = jet::Database::Open(StokFile().toStdString(), &fault);
    ASSERT_TRUE(db.ok());
    auto tx = (*db)->Begin();
    ASSERT_TRUE(tx.ok());
    ASSERT_TRUE((*tx)
                    ->Insert("DataStok", {std::string("S3"), std::string("Un"), 1.5, 2.5,
                                          jet::Null{}, jet::Null{}, jet::Null{}, jet::Null{}})
                    .ok());
    fault.StopAt(5);  // create, write and sync the journal, sync the folder: stop at the file
    ASSERT_FALSE((*tx)->Commit().ok());
  }
  ASSERT_TRUE(QFile::exists(StokFile() + "-journal"));
  {
    QFile f(StokFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(backup), backup.size());
  }

  DataSource cari("DataCari", cache_), stok("DataStok", cache_), har("DataStokHar", cache_);
  OpenDataSources(Folder(), cari, stok, har);
  EXPECT_TRUE(UnreadableDataFiles({&cari, &stok, &har}).isEmpty());
  const QStringList said = DataFileNotices({&cari, &stok, &har});
  ASSERT_EQ(said.size(), 1) << said.join("|").toStdString();
  EXPECT_TRUE(
      said[0].startsWith("DataStok.Mdb yanında başka bir dosyaya ait yarım kalmış bir "
                         "kayıt günlüğü vardı"))
      << said[0].toStdString();
  const QStringList kept = QDir(Folder()).entryList({"DataStok.Mdb-journal.*"}, QDir::Files);
  ASSERT_EQ(kept.size(), 1);
  EXPECT_TRUE(said[0].contains("\"" + kept[0] + "\" adıyla saklandı")) << said[0].toStdString();
  EXPECT_FALSE(QFile::exists(StokFile() + "-journal"));
  EXPECT_EQ(Bytes(StokFile()), backup);
  // The copy is read as it stands at once, and the notice is not repeated.
  EXPECT_EQ(stok.Recordset()->RecordCount(), 1);
  stok.Refresh();
  EXPECT_TRUE(stok.fileNotice().isEmpty()) << stok.fileNotice().toStdString();
  EXPECT_TRUE(stok.fileProblem().isEmpty()) << stok.fileProblem().toStdString();
  EXPECT_EQ(stok.Recordset()->RecordCount(), 1);
  EXPECT_EQ(Bytes(StokFile()), backup);
}

TEST_F(DataFilesTest, DataFilesNamedInAnotherLetterCaseAreOpenedAndSavedInto) {
  InsertCari({{"1", "Ayşe"}});
  InsertStok({{"S1", "Çay"}});
  Insert(StokFile(), "StokHareket", {{std::string("Ayşe"), std::string("Çay"), 2.0}});
  Rename("DataCari.mdb", "DATASTOK.MDB");

  DataSource cari("DataCari", cache_), stok("DataStok", cache_), har("DataStokHar", cache_);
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
  DataSource cari("DataCari", cache_), stok("DataStok", cache_), har("DataStokHar", cache_);
  OpenDataSources(Folder(), cari, stok, har);
  EXPECT_EQ(cari.DatabaseName(), CariFile());
  EXPECT_EQ(cari.Recordset()->RecordCount(), 2);
}

}  // namespace
}  // namespace store::testing
