// The restore on its own, over real data files: a round trip (backup, change, restore, and
// the backup taken first holds the state before), damaged archives refused with nothing
// touched, a failure and a crash at every step of the way, a save held off by the lock,
// the list of backups, and the backup itself while sales are being saved.
#include "backup/restore.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <map>
#include <memory>
#include <thread>

#include "backup/take_backup.h"
#include "jet/check.h"
#include "jet/database.h"
#include "jet/fault_file_system.h"
#include "jet/schema_json.h"
#include "test_files.h"

namespace backup {
namespace {

using testing::FilesUnder;
using testing::ReadFile;
using testing::ReadZip;
using testing::WriteFile;

std::string Std(const QString& path) { return QFile::encodeName(path).toStdString(); }

class FixedClock final : public Clock {
 public:
  FixedClock(QDate date, QTime time) : date_(date), time_(time) {}
  QDate Today() const override { return date_; }
  QTime Now() const override { return time_; }

 private:
  QDate date_;
  QTime time_;
};

const QDate kDay(2024, 1, 31);
const QStringList kFiles = {"DataCari.Mdb", "DataStok.Mdb", "StokHarGrid.Dat", "Notlar.txt"};

std::vector<jet::TableSchema> Schema(const char* name) {
  QFile file(QStringLiteral(PELVORA_SCHEMAS "/%1.json").arg(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  auto tables = jet::TablesFromSchemaJson(file.readAll().toStdString());
  EXPECT_TRUE(tables.ok());
  return tables.ok() ? *tables : std::vector<jet::TableSchema>{};
}

// A sale as the movement screen saves it: the line, and the item's sold total grown by it,
// in one transaction.
jet::Status Sell(const std::string& stok, double quantity) {
  JET_ASSIGN_OR_RETURN(auto db, jet::Database::Open(stok));
  JET_ASSIGN_OR_RETURN(auto t, db->Begin());
  JET_ASSIGN_OR_RETURN(auto items, t->Read("DataStok"));
  std::vector<jet::Value> item = items->rows.at(0);
  item[6] = std::get<double>(item[6]) + quantity;
  JET_RETURN_IF_ERROR(t->Update("DataStok", items->ids.at(0), item));
  JET_RETURN_IF_ERROR(
      t->Insert("StokHareket", {std::string("Ali"), std::string("Çay"), quantity, 10.0, 8.0,
                                10.0 * quantity, jet::Null{}, int64_t(1), std::string("A1")})
          .status());
  return t->Commit();
}

// What is wrong with a DataStok file: its check's findings, or a sold total that is not the
// sum of its movements; empty when it is sound.
std::string ProblemOfStok(const std::string& path) {
  auto problems = jet::CheckDatabase(path);
  if (!problems.ok()) return problems.status().ToString();
  if (!problems->empty()) return problems->front();
  auto db = jet::Database::Open(path);
  if (!db.ok()) return db.status().ToString();
  auto items = (*db)->Read("DataStok");
  auto moves = (*db)->Read("StokHareket");
  if (!items.ok() || !moves.ok()) return "unreadable";
  double sold = 0;
  for (const auto& row : (*moves)->rows) sold += std::get<double>(row[2]);
  const double total = std::get<double>((*items)->rows.at(0)[6]);
  return sold == total
             ? ""
             : "total " + std::to_string(total) + " but movements " + std::to_string(sold);
}

class RestoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    app_ = tmp_.path() + "/Pelvora";
    QDir().mkpath(app_);
    ASSERT_TRUE(jet::Database::Create(Std(File("DataCari.Mdb")), Schema("DataCari")).ok());
    ASSERT_TRUE(jet::Database::Create(Std(File("DataStok.Mdb")), Schema("DataStok")).ok());
    auto stok = jet::Database::Open(Std(File("DataStok.Mdb")));
    ASSERT_TRUE(stok.ok());
    auto t = (*stok)->Begin();
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE((*t)->Insert("DataStok", {std::string("A1"), std::string("Çay"), 8.0, 10.0, 100.0,
                                          0.0, 0.0, jet::Null{}})
                    .ok());
    ASSERT_TRUE((*t)->Commit().ok());
    WriteFile(File("StokHarGrid.Dat"), "\"StokAd\",2400,#TRUE#\r\n");
    WriteFile(File("Notlar.txt"), "Çarşamba sayım var.\n");
  }

  QString File(const QString& name) const { return app_ + "/" + name; }
  std::map<QString, QByteArray> Files() const {
    std::map<QString, QByteArray> bytes;
    for (const QString& name : kFiles) bytes[name] = ReadFile(File(name));
    return bytes;
  }
  static std::map<QString, QByteArray> Members(const QString& archive) {
    std::map<QString, QByteArray> bytes;
    for (const auto& m : ReadZip(archive)) bytes[m.name] = m.bytes;
    return bytes;
  }
  QString Backup(QTime time) {
    FixedClock clock(kDay, time);
    BackupOptions options;
    options.clock = &clock;
    auto taken = TakeBackup(app_, options);
    EXPECT_TRUE(taken.ok()) << taken.status().message();
    return taken.ok() ? *taken : QString();
  }
  // Changes every file after the backup.
  void ChangeEverything() {
    ASSERT_TRUE(Sell(Std(File("DataStok.Mdb")), 3).ok());
    auto cari = jet::Database::Open(Std(File("DataCari.Mdb")));
    ASSERT_TRUE(cari.ok());
    auto t = (*cari)->Begin();
    ASSERT_TRUE(t.ok());
    ASSERT_TRUE((*t)->Insert("DataCari", {std::string("C9"), std::string("Yeni Müşteri"),
                                          jet::Null{}, jet::Null{}, jet::Null{}, jet::Null{}})
                    .ok());
    ASSERT_TRUE((*t)->Commit().ok());
    WriteFile(File("StokHarGrid.Dat"), "\"StokAd\",3000,#TRUE#\r\n");
    WriteFile(File("Notlar.txt"), "Cuma sayım var.\n");
  }
  jet::Result<RestoreOutcome> Restore(const QString& archive, jet::FileSystem* fs,
                                      QTime time = QTime(18, 0, 0)) {
    FixedClock clock(kDay, time);
    RestoreOptions options;
    options.fs = fs;
    options.clock = &clock;
    return RestoreBackup(archive, app_, options);
  }
  QStringList Leftovers() const {
    return QDir(app_).entryList({"*.restoring", "*-journal*"}, QDir::Files);
  }

  QTemporaryDir tmp_;
  QString app_;
  std::vector<std::unique_ptr<QByteArray>> held_;  // member bytes libzip reads at its close
};

TEST_F(RestoreTest, ARoundTripPutsTheBackupBackAndKeepsTheStateBeforeAsABackup) {
  const QString archive = Backup(QTime(9, 0, 0));
  ChangeEverything();
  const auto before = Files();
  ASSERT_NE(before, Members(archive));

  auto restored = Restore(archive, jet::FileSystem::Default());
  ASSERT_TRUE(restored.ok()) << restored.status().message();
  EXPECT_EQ(Files(), Members(archive));
  EXPECT_EQ(restored->restored, kFiles);
  EXPECT_EQ(restored->undoArchive, app_ + "/DataYedek/20240131/180000Data.ZIP");
  EXPECT_EQ(Members(restored->undoArchive), before);
  EXPECT_EQ(ProblemOfStok(Std(File("DataStok.Mdb"))), "");
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();

  // The restore undone by restoring the backup it took, at the same second: the archive
  // restored is never the one replaced.
  auto undone = Restore(restored->undoArchive, jet::FileSystem::Default());
  ASSERT_TRUE(undone.ok()) << undone.status().message();
  EXPECT_EQ(undone->undoArchive, app_ + "/DataYedek/20240131/180000Data-2.ZIP");
  EXPECT_EQ(Files(), before);
}

// A program holding the file open (the shop's screens) saves nothing into the replaced
// file: its next save finds the name leads to the restored file and writes nothing.
TEST_F(RestoreTest, ASaveByAHandleOpenedBeforeTheRestoreIsRefusedAndLostNowhere) {
  const QString archive = Backup(QTime(9, 0, 0));
  auto held = jet::Database::Open(Std(File("DataStok.Mdb")));
  ASSERT_TRUE(held.ok());
  ASSERT_TRUE(Restore(archive, jet::FileSystem::Default()).ok());
  auto t = (*held)->Begin();
  jet::Status saved =
      t.ok() ? (*t)->Insert("StokHareket", {std::string("x"), std::string("y"), 1.0, 1.0, 1.0, 1.0,
                                            jet::Null{}, int64_t(1), std::string("A1")})
                   .status()
             : t.status();
  if (saved.ok()) saved = (*t)->Commit();
  EXPECT_EQ(saved.code(), jet::Code::kFileReplaced) << saved.ToString();
  EXPECT_EQ(Files(), Members(archive));
}

// A save holding the file's exclusive lock keeps the restore from replacing it: the restore
// waits, then gives up with the files as they were.
TEST_F(RestoreTest, ASaveUnderWayHoldsTheRestoreOffAndTheFilesStay) {
  const QString archive = Backup(QTime(9, 0, 0));
  ChangeEverything();
  const auto before = Files();
  auto db = jet::Database::Open(Std(File("DataCari.Mdb")));
  ASSERT_TRUE(db.ok());
  auto save = (*db)->Begin();
  ASSERT_TRUE(save.ok());
  ASSERT_TRUE((*save)
                  ->Insert("DataCari", {std::string("C7"), std::string("Veli"), jet::Null{},
                                        jet::Null{}, jet::Null{}, jet::Null{}})
                  .ok());  // the lock is held

  auto restored = Restore(archive, jet::FileSystem::Default());
  ASSERT_FALSE(restored.ok());
  const QString text = QString::fromStdString(restored.status().message());
  EXPECT_TRUE(text.startsWith("Geri yüklenemedi.")) << text.toStdString();
  EXPECT_TRUE(text.contains("olduğu gibi duruyor")) << text.toStdString();
  EXPECT_EQ(Files(), before);
  EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
  ASSERT_TRUE((*save)->Commit().ok());
}

// Archives that must not be restored, each refused before anything is written: the files,
// the backup folder and the folder's entries stay exactly as they were.
TEST_F(RestoreTest, ADamagedOrForeignArchiveIsRefusedWithNothingTouched) {
  const QString good = Backup(QTime(9, 0, 0));
  ChangeEverything();
  const QByteArray bytes = ReadFile(good);
  // The archive's bytes with a byte of the first member's compressed data changed.
  QByteArray flipped = bytes;
  flipped[100] = char(flipped[100] ^ 0x40);
  const auto zipOf = [&](const std::vector<std::pair<const char*, QByteArray>>& members) {
    const QString path = tmp_.path() + "/made.zip";
    QFile::remove(path);
    int error = 0;
    zip_t* za = zip_open(Std(path).c_str(), ZIP_CREATE, &error);
    for (const auto& [name, content] : members) {
      held_.push_back(std::make_unique<QByteArray>(content));
      zip_file_add(za, name,
                   zip_source_buffer(za, held_.back()->constData(), held_.back()->size(), 0), 0);
    }
    zip_close(za);
    return ReadFile(path);
  };
  const struct Case {
    const char* what;
    QByteArray archive;
    const char* said;
  } cases[] = {
      {"a member's bytes changed", flipped, "bozuk"},
      {"cut short", bytes.left(bytes.size() / 2), "bozuk"},
      {"no zip at all", QByteArray(5000, 'x'), "bozuk"},
      {"a member outside the folder", zipOf({{"../DataStok.Mdb", "x"}}), "../DataStok.Mdb"},
      {"a member in a subfolder", zipOf({{"Alt/Notlar.txt", "x"}}), "Alt/Notlar.txt"},
      {"a file a backup never holds", zipOf({{"pelvora", "x"}}), "pelvora"},
      {"a journal", zipOf({{"DataStok.Mdb-journal", "x"}}), "DataStok.Mdb-journal"},
      {"a database that is none", zipOf({{"DataStok.Mdb", QByteArray(8192, 'x')}}),
       "sağlam bir veri dosyası değil"},
      {"no member", zipOf({}), "hiç dosya yok"},
  };
  const auto before = Files();
  const QStringList backups = FilesUnder(app_ + "/DataYedek");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString archive = tmp_.path() + "/gelen.ZIP";
    QFile::remove(archive);
    WriteFile(archive, c.archive);
    auto restored = Restore(archive, jet::FileSystem::Default());
    ASSERT_FALSE(restored.ok());
    const QString text = QString::fromStdString(restored.status().message());
    EXPECT_TRUE(text.startsWith("Geri yüklenemedi.")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.said))) << text.toStdString();
    EXPECT_TRUE(text.contains("olduğu gibi duruyor")) << text.toStdString();
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(FilesUnder(app_ + "/DataYedek"), backups);
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
  }
}

// Every write of a restore failing in turn (disk full, a folder that refuses): the message
// says, in Turkish, that the files are as they were, and they are; or, past the first
// replacement, which were restored, and each file is whole, old or restored.
TEST_F(RestoreTest, AFailureAtEveryStepLeavesTheFilesAsTheyWereAndSaysSo) {
  const QString archive = Backup(QTime(9, 0, 0));
  ChangeEverything();
  const auto before = Files();
  const auto members = Members(archive);
  jet::FaultFileSystem fs(jet::FileSystem::Default());
  int failures = 0;
  for (int n = 1; n < 2000; ++n) {
    SCOPED_TRACE(n);
    fs.Reset();
    fs.FailAt(n);
    auto restored = Restore(archive, &fs, QTime(18, n / 60 % 60, n % 60));
    if (restored.ok() && fs.count() < n) break;
    if (restored.ok()) {  // only a step whose failure changes nothing (a removal) failed
      EXPECT_EQ(Files(), members);
    } else {
      ++failures;
      const QString text = QString::fromStdString(restored.status().message());
      EXPECT_TRUE(text.contains("injected")) << text.toStdString();
      if (text.contains("olduğu gibi duruyor")) {
        EXPECT_EQ(Files(), before) << text.toStdString();
      } else {
        EXPECT_TRUE(text.startsWith("Geri yükleme yarıda kaldı")) << text.toStdString();
        for (const QString& name : kFiles) {
          const QByteArray now = ReadFile(File(name));
          EXPECT_TRUE(now == before.at(name) || now == members.at(name)) << name.toStdString();
        }
      }
    }
    QStringList left = Leftovers();  // only a copy whose own removal failed
    EXPECT_LE(left.size(), 1) << left.join(' ').toStdString();
    // Back to the state before for the next step.
    for (const QString& name : kFiles) {
      if (ReadFile(File(name)) != before.at(name)) {
        QFile::remove(File(name));
        WriteFile(File(name), before.at(name));
      }
    }
    for (const QString& l : left) QFile::remove(File(l));
  }
  EXPECT_GT(failures, 20);
}

// A crash at every step of a restore (every write from then on fails, as after a power
// cut): each file is whole, the old one or the restored one, and the next restore, from
// the copies the crash left beside, finishes the work.
TEST_F(RestoreTest, ACrashAtEveryStepLeavesEachFileOldOrRestoredAndTheNextRestoreFinishes) {
  const QString archive = Backup(QTime(9, 0, 0));
  ChangeEverything();
  const auto before = Files();
  const auto members = Members(archive);
  jet::FaultFileSystem fs(jet::FileSystem::Default());
  int crashes = 0;
  for (int n = 1; n < 2000; ++n) {
    SCOPED_TRACE(n);
    fs.Reset();
    fs.StopAt(n);
    const bool done = Restore(archive, &fs, QTime(18, n / 60 % 60, n % 60)).ok();
    if (done && !fs.stopped()) break;
    ++crashes;
    for (const QString& name : kFiles) {
      const QByteArray now = ReadFile(File(name));
      EXPECT_TRUE(now == before.at(name) || now == members.at(name)) << name.toStdString();
    }
    EXPECT_EQ(ProblemOfStok(Std(File("DataStok.Mdb"))), "");
    // After the restart: the restore again, now without a fault, then back to the start.
    auto again = Restore(archive, jet::FileSystem::Default(), QTime(19, n / 60 % 60, n % 60));
    ASSERT_TRUE(again.ok()) << again.status().message();
    EXPECT_EQ(Files(), members);
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(' ').toStdString();
    for (const QString& name : kFiles) {
      QFile::remove(File(name));
      WriteFile(File(name), before.at(name));
    }
  }
  EXPECT_GT(crashes, 20);
}

// A folder that refuses every write (read-only, or a full disk from the start): the restore
// says so in Turkish and nothing changes, and so does the backup.
TEST_F(RestoreTest, AFolderRefusingEveryWriteChangesNothingAndIsSaidPlainly) {
  const QString archive = Backup(QTime(9, 0, 0));
  ChangeEverything();
  const auto before = Files();
  const QStringList backups = FilesUnder(app_ + "/DataYedek");
  jet::FaultFileSystem fs(jet::FileSystem::Default());
  fs.FailAt(1, 1 << 30);
  auto restored = Restore(archive, &fs);
  ASSERT_FALSE(restored.ok());
  const QString text = QString::fromStdString(restored.status().message());
  EXPECT_TRUE(text.startsWith("Geri yüklenemedi.\n")) << text.toStdString();
  EXPECT_TRUE(text.endsWith("Dosyalarınız olduğu gibi duruyor.")) << text.toStdString();
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(FilesUnder(app_ + "/DataYedek"), backups);

  FixedClock clock(kDay, QTime(20, 0, 0));
  BackupOptions options;
  options.fs = &fs;
  options.clock = &clock;
  auto taken = TakeBackup(app_, options);
  ASSERT_FALSE(taken.ok());
  EXPECT_TRUE(QString::fromStdString(taken.status().message()).startsWith("Yedek alınamadı.\n"));
  EXPECT_EQ(FilesUnder(app_ + "/DataYedek"), backups);
  EXPECT_EQ(Files(), before);
}

TEST_F(RestoreTest, TheListShowsEveryBackupNewestFirstWithItsFiles) {
  Backup(QTime(9, 0, 0));
  WriteFile(app_ + "/DataYedek/20240130/235959Data.ZIP", ReadFile(Backup(QTime(9, 30, 0))));
  WriteFile(app_ + "/DataYedek/20240131/elle.txt", "bir not");
  WriteFile(app_ + "/DataYedek/20240131/120000Data.ZIP", "bozuk");
  const auto list = ListBackups(app_);
  QStringList shown;
  for (const BackupEntry& e : list) shown.append(BackupTimeText(e.taken) + " " + e.files.join(","));
  const QString all = kFiles.join(",");
  EXPECT_EQ(shown, (QStringList{"31.01.2024 12:00:00 ", "31.01.2024 09:30:00 " + all,
                                "31.01.2024 09:00:00 " + all, "30.01.2024 23:59:59 " + all}));
}

TEST_F(RestoreTest, TheCommandLineRestoresTheSameWayAndRefusesADamagedArchive) {
  const QString archive = Backup(QTime(9, 0, 0));
  ChangeEverything();
  QProcess tool;
  tool.start(PELVORA_MDB, {"restore", archive, app_});
  ASSERT_TRUE(tool.waitForFinished(60000));
  EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  EXPECT_EQ(Files(), Members(archive));
  EXPECT_TRUE(QString::fromUtf8(tool.readAllStandardOutput()).contains("Önceki dosyaların yedeği"));

  ChangeEverything();
  const auto before = Files();
  const QString damaged = tmp_.path() + "/bozuk.ZIP";
  WriteFile(damaged, ReadFile(archive).left(3000));
  tool.start(PELVORA_MDB, {"restore", damaged, app_});
  ASSERT_TRUE(tool.waitForFinished(60000));
  EXPECT_EQ(tool.exitCode(), 2);
  EXPECT_TRUE(QString::fromUtf8(tool.readAllStandardError()).contains("Geri yüklenemedi."));
  EXPECT_EQ(Files(), before);
}

// Backups taken while sales are saved beside them: every archive's DataStok.Mdb passes the
// check and its sold total is the sum of its movements: each sale wholly in or wholly out.
TEST_F(RestoreTest, BackupsBesideSalesHoldWholeSalesOnly) {
  const std::string stok = Std(File("DataStok.Mdb"));
  std::atomic<bool> stop{false};
  std::atomic<int> sales{0};
  std::thread seller([&] {
    for (int i = 1; !stop; ++i) {
      if (Sell(stok, i % 7 + 1).ok()) ++sales;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the next customer
    }
  });
  const QString out = tmp_.path() + "/copy.mdb";
  int backups = 0, taken = 0;
  // At least eight backups, and on until sales have come between them (a minute at most).
  for (int second = 0; second < 60 && (second < 8 || sales < 20); ++second, ++taken) {
    const QString archive = Backup(QTime(10, 0, second));
    for (const auto& m : ReadZip(archive)) {
      if (m.name != "DataStok.Mdb") continue;
      QFile::remove(out);
      WriteFile(out, m.bytes);
      EXPECT_EQ(ProblemOfStok(Std(out)), "") << "backup " << second;
      ++backups;
    }
  }
  stop = true;
  seller.join();
  EXPECT_EQ(backups, taken);
  EXPECT_GE(sales.load(), 20);
}

}  // namespace
}  // namespace backup
