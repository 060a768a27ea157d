// The main window on a shop whose Pelvora.ini names a database server: the screens show and
// save the server's rows, never the .mdb files beside the setting; a setting that cannot be
// used, or a server that cannot be reached, is said at start-up (naming the server, never the
// password) and leaves the screens empty, refusing saves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "jet/database.h"
#include "pgsql/migrate.h"
#include "pgsql/program_tables.h"
#include "pgsql/table_rows.h"
#include "screens/screen_deck.h"
#include "shell/ana_menu.h"
#include "store/columns.h"
#include "store/data_source.h"
#include "store/record_set.h"
#include "store/store_error.h"
#include "shell_fixture.h"
#include "test_database.h"
#include "testing/shop_folder.h"
#include "toolkit/ui.h"

namespace shell {
namespace {

using shoptest::Account;
using shoptest::DataFiles;
using shoptest::Item;
using shoptest::T;

class ServerShop : public pgsql::testing::ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // A skip or fatal failure in the base only returns from the base's own SetUp, so it has to be
    // checked here before going on without a server.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(folder_.isValid());
    // The folder's own data files hold another shop: whatever of it shows fell back to them.
    DataFiles local;
    // Exactly one account and one item, with codes and names no server shop here uses.
    // LocalItems() therefore stays 1 as long as nothing writes to the local stock file.
    local.accounts = {Account("Y1", "Yerel Ali")};
    local.items = {Item("Y1", T("Yerel Somun"), 1, 2)};
    shoptest::WriteDataFiles(folder_.path(), local);
    toolkit::SetMessageHook([this](const QString& text) { messages_ << text; });
  }
  void TearDown() override {
    // The window goes first, while the message hook is still set and the base has not yet torn
    // down its side.
    window_.reset();
    toolkit::SetMessageHook({});
    ServerTest::TearDown();
  }
  // Opening with WriteOnly truncates the file, so a second call replaces the earlier setting
  // whole. The tests call it before Start().
  void Setting(const std::string& text) {
    QFile ini(folder_.filePath(QStringLiteral("Pelvora.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QByteArray::fromStdString(text));
  }
  // The shop's rows put on the server as a shop moving there puts them.
  void Seed(const DataFiles& files) {
    // A folder of its own, gone when Seed() returns: the seeded rows can reach the window only
    // through the server, not through folder_.
    QTemporaryDir source;
    shoptest::WriteDataFiles(source.path(), files);
    for (const char* file : {"DataCari.Mdb", "DataStok.Mdb"}) {
      const auto moved = pgsql::MigrateIntoServer(source.filePath(file).toStdString(), conninfo());
      ASSERT_TRUE(moved.ok()) << moved.status().message();
    }
  }
  void Start() {
    // A window still held would be destroyed only after the new one is built, so a test that
    // starts several resets window_ in between.
    window_ = std::make_unique<AnaMenu>(folder_.path());
    window_->show();
    QApplication::setActiveWindow(window_.get());
  }
  screens::ScreenDeck& deck() { return window_->deck(); }
  // Texts of one column in the record set's own order, so comparing the list checks the order as
  // well as the rows.
  static QStringList Column(store::DataSource& source, int ordinal) {
    const auto set = source.Recordset();
    QStringList texts;
    for (int row = 0; row < set->RecordCount(); ++row) texts << set->TextAt(row, ordinal);
    return texts;
  }
  // The local stock file's rows, read by the engine.
  uint32_t LocalItems() {
    auto db = jet::Database::Open(folder_.filePath(QStringLiteral("DataStok.Mdb")).toStdString());
    // A file that cannot be opened or counted gives 0, which fails the expected 1 instead of
    // passing unnoticed.
    if (!db.ok()) return 0;
    auto rows = (*db)->RowCount("DataStok");
    return rows.ok() ? *rows : 0;
  }

  QTemporaryDir folder_;
  QStringList messages_;
  std::unique_ptr<AnaMenu> window_;
};

TEST_F(ServerShop, TheScreensShowAndSaveTheServersRows) {
  DataFiles shop;
  shop.accounts = {Account("A1", "Ali")};
  shop.items = {Item("S1", T("Vida"), 1, 2), Item("S2", T("Çivi"), 3, 4)};
  Seed(shop);
  Setting("[Veritabani]\nBaglanti=" + Uri() + "\n");
  Start();
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
  EXPECT_EQ(Column(deck().dataStok(), store::stok::kStokAd), QStringList({"Çivi", "Vida"}));
  EXPECT_EQ(Column(deck().dataCari(), store::cari::kUnvan), QStringList({"Ali"}));

  const auto set = deck().dataStok().Recordset();
  // The set lists "Çivi" before "Vida" although its code is S2, so the first record is S2, the row
  // the query below reads.
  set->MoveFirst();
  set->Edit();
  // Typed with a decimal comma; the server must hold the number, which reads back as 9.5.
  set->SetField(store::stok::kFiyat, QStringLiteral("9,5"));
  set->Update();
  auto server = Connect();
  ASSERT_NE(server, nullptr);
  // Asks the table itself and not the record set, so a value kept only in the window's memory
  // would not pass.
  const auto price = server->Exec(R"(SELECT "Fiyat" FROM "DataStok" WHERE "StokKod" = 'S2')");
  ASSERT_TRUE(price.ok()) << price.status().message();
  ASSERT_EQ(price->rows(), 1);
  EXPECT_EQ(price->Text(0, 0), "9.5");
  EXPECT_EQ(LocalItems(), 1u);

  // "Geri Yükle" would put back the folder's files, which are not the shop's: it says so.
  window_->menuClick(AnaMenu::kRestoreButton);
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].contains(QStringLiteral("veritabanı sunucusunda"))) << messages_[0];
  EXPECT_EQ(LocalItems(), 1u);
}

// Runs `program` with `arguments`; its exit code, -1 when it did not run.
int RunProgram(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // Also false when the program cannot be started or runs past 60 seconds; a crash gives -1 too,
  // through the exit status below.
  if (!process.waitForFinished(60000)) return -1;
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

TEST_F(ServerShop, YedekAlWritesTheServersDumpWhichRestoresTheSameRows) {
  DataFiles shop;
  shop.accounts = {Account("A1", "Ali"), Account("A2", "Işık")};
  shop.items = {Item("S1", T("Vida"), 1, 2), Item("S2", T("Çivi"), 3, 4)};
  Seed(shop);
  Setting("[Veritabani]\nBaglanti=" + Uri() + "\n");
  Start();
  ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();

  window_->menuClick(AnaMenu::kBackupButton);
  ASSERT_EQ(messages_.size(), 1);
  ASSERT_TRUE(messages_[0].startsWith(QStringLiteral("Yedek alındı: "))) << messages_[0];
  // "Yedek alındı: " is 14 characters long, so what remains is the archive's path.
  const QString archive = messages_[0].mid(14);
  ASSERT_TRUE(QFileInfo(archive).isFile()) << archive;
  // The dump in place of the .mdb files (the folder's own files are not the shop's), and no
  // dump left beside the archive.
  QTemporaryDir out;
  ASSERT_EQ(RunProgram("unzip", {"-q", archive, "-d", out.path()}), 0);
  EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList({"Pelvora.dump"}));
  EXPECT_EQ(QFileInfo(archive).dir().entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList({QFileInfo(archive).fileName()}));

  // Restored into a fresh database, the dump gives the same rows.
  auto server = Connect();
  ASSERT_NE(server, nullptr);
  // The process id keeps test runs going on at the same time apart. The drop that follows clears a
  // database left by an earlier run, and its result does not matter.
  const std::string fresh = "pelvora_geri_" + std::to_string(QCoreApplication::applicationPid());
  (void)server->Exec("DROP DATABASE IF EXISTS " + fresh);
  ASSERT_TRUE(server->Exec("CREATE DATABASE " + fresh).ok());
  // libpq takes the last value of a repeated keyword, so this dbname wins over one already in
  // conninfo().
  const std::string freshConninfo = conninfo() + " dbname=" + fresh;
  EXPECT_EQ(
      RunProgram("pg_restore", {"--no-owner", QString::fromStdString("--dbname=" + freshConninfo),
                                out.filePath("Pelvora.dump")}),
      0);
  {
    // This connection lives in its own block because PostgreSQL refuses to drop a database while a
    // session is connected to it.
    auto restored = pgsql::Connection::Open(freshConninfo);
    ASSERT_TRUE(restored.ok()) << restored.status().message();
    // ORDER BY 1 sorts both results by code, so they can be compared row by row.
    for (const char* query : {R"(SELECT "StokKod", "StokAd", "Fiyat" FROM "DataStok" ORDER BY 1)",
                              R"(SELECT "CariKod", "Unvan" FROM "DataCari" ORDER BY 1)"}) {
      SCOPED_TRACE(query);
      const auto before = server->Exec(query);
      const auto after = (*restored)->Exec(query);
      ASSERT_TRUE(before.ok() && after.ok());
      ASSERT_EQ(after->rows(), before->rows());
      // Two empty results would also be equal; this makes sure there were rows to compare.
      ASSERT_GT(after->rows(), 0);
      for (int row = 0; row < before->rows(); ++row)
        for (int column = 0; column < before->columns(); ++column)
          EXPECT_EQ(after->Text(row, column), before->Text(row, column));
    }
  }
  (void)server->Exec("DROP DATABASE " + fresh);
}

TEST_F(ServerShop, AFailedDumpIsSaidAndLeavesNoArchive) {
  Seed({});
  Setting("[Veritabani]\nBaglanti=" + Uri() + "\n");
  Start();
  ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
  // pg_dump not to be found: the program says so, and leaves no archive nor dump.
  QTemporaryDir noPrograms;
  // PATH belongs to the whole process. It is put back straight after the click, before any
  // assertion can end the test and leave later ones without their programs.
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", noPrograms.path().toLocal8Bit());
  window_->menuClick(AnaMenu::kBackupButton);
  qputenv("PATH", path);
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith(
      QStringLiteral("Yedek alınamadı.\nSunucunun dökümü alınamadı: pg_dump bulunamadı")))
      << messages_[0];
  // Searches every level but counts only files, so an empty backup folder left behind is accepted.
  QDirIterator left(folder_.filePath("DataYedek"), QDir::Files, QDirIterator::Subdirectories);
  EXPECT_FALSE(left.hasNext()) << left.next().toStdString();
}

TEST_F(ServerShop, AnEmptyDatabaseGetsTheProgramsTables) {
  // Nothing is seeded: the tables counted below have to come from the window's start.
  Setting("[Veritabani]\nBaglanti=" + Uri() + "\n");
  Start();
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
  EXPECT_EQ(deck().dataStok().Recordset()->RecordCount(), 0);
  auto server = Connect();
  ASSERT_NE(server, nullptr);
  for (const pgsql::ProgramFile& file : pgsql::ProgramFiles()) {
    for (const jet::TableSchema& table : file.tables) {
      // Counting fails on a missing table, so success alone shows that the table is there,
      // whatever the count.
      const auto rows = pgsql::CountRows(*server, table);
      EXPECT_TRUE(rows.ok()) << table.name << ": " << rows.status().message();
    }
  }
}

TEST_F(ServerShop, AnUnusableSettingIsSaidAndNothingFallsBackToTheFiles) {
  // libpq takes the password from this variable when the connection text has none, so it is in
  // play without being written in the setting, and must not turn up in a message.
  qputenv("PGPASSWORD", "gizli123");
  // Each case fails one step later: the key is missing, its text cannot be parsed, and the parsed
  // server cannot be reached. A host starting with a slash is a socket directory, so the last
  // needs no network.
  const struct {
    const char* what;
    std::string setting;
    QString said;
  } cases[] = {
      {"no connection named", "[Veritabani]\nSunucu=dukkan\n", "Baglanti anahtarı olmalı"},
      {"a text libpq does not understand", "[Veritabani]\nBaglanti=sunucu dukkan\n",
       "anlaşılamadı"},
      {"a server that does not answer",
       "[Veritabani]\nBaglanti=host=/yok/dukkan-sunucusu port=5433 dbname=dukkan "
       "connect_timeout=2\n",
       "ulaşılamıyor: /yok/dukkan-sunucusu:5433/dukkan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Messages pile up across the cases; cleared here, the count of 1 below belongs to this start
    // alone.
    messages_.clear();
    Setting(c.setting);
    Start();
    ASSERT_EQ(messages_.size(), 1) << messages_.join("\n").toStdString();
    EXPECT_TRUE(messages_[0].contains(c.said)) << messages_[0];
    EXPECT_FALSE(messages_[0].contains(QStringLiteral("gizli123"))) << messages_[0];
    EXPECT_EQ(deck().dataStok().Recordset()->RecordCount(), 0);
    EXPECT_EQ(deck().dataCari().Recordset()->RecordCount(), 0);

    const auto set = deck().dataStok().Recordset();
    // The throw may come from any of the three calls. CancelUpdate() then drops the record begun
    // by AddNew().
    EXPECT_THROW(
        {
          set->AddNew();
          set->SetField(store::stok::kStokKod, QStringLiteral("Y2"));
          set->Update();
        },
        store::StoreError);
    set->CancelUpdate();
    window_->menuClick(AnaMenu::kRestoreButton);
    // The start-up message plus one for the restore button. The local file still has its one item,
    // so neither the refused save nor the button changed it.
    EXPECT_EQ(messages_.size(), 2);
    EXPECT_EQ(LocalItems(), 1u);
    window_.reset();
  }
  qunsetenv("PGPASSWORD");
}

}  // namespace
}  // namespace shell
