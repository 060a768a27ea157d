// The archiver on its own: what goes in and in which order, refusals, the shared lock and
// the journal, and that an archive of the same name is replaced only by a checked one.
#include "backup/zip_archiver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <thread>
#include <utility>

#include "jet/database.h"
#include "jet/fault_file_system.h"
#include "test_files.h"

namespace backup {
namespace {

using namespace std::chrono_literals;
using testing::FilesUnder;
using testing::NamesOf;
using testing::ReadFile;
using testing::ReadZip;
using testing::SomeAccessBytes;
using testing::SomeBytes;
using testing::WriteFile;

class ZipArchiverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    QDir().mkpath(App());
    QDir().mkpath(Out());
    Put("DataStok.Mdb", SomeAccessBytes(300000, 1));
    Put("DataCari.Mdb", SomeAccessBytes(120000, 2));
    Put("StokHarGrid.Dat", "\"Tarih\",1500,#TRUE#\r\n");
    Put("Müşteri notları.txt", "Ödeme günü: Çarşamba\n");
  }

  QString App() const { return tmp_.path() + "/app"; }
  QString Out() const { return tmp_.path() + "/out"; }
  QString Archive() const { return Out() + "/140509Data.ZIP"; }
  void Put(const QString& name, const QByteArray& bytes) { WriteFile(App() + "/" + name, bytes); }

  // Adds the backup's three patterns, in the backup's order unless told otherwise.
  void AddPatterns(ZipArchiver& zip, const QStringList& patterns = {"*.Mdb", "*.Dat", "*.txt"}) {
    for (const QString& p : patterns) zip.AddFiles(App() + "/" + p);
  }
  // Make's outcome; failure_ holds its text.
  jet::Code Make(jet::FileSystem* fs = jet::FileSystem::Default(),
                 std::chrono::milliseconds lockWait = 2s) {
    ZipArchiver zip(fs, lockWait);
    zip.SetArchiveName(Archive());
    zip.SetCompressionLevel(0);
    AddPatterns(zip);
    const jet::Status made = zip.Make();
    failure_ = FailureText(made);
    return made.code();
  }
  void ExpectHoldsAppFiles() {
    for (const auto& m : ReadZip(Archive())) {
      EXPECT_EQ(m.bytes, ReadFile(App() + "/" + m.name)) << m.name.toStdString();
    }
  }

  QTemporaryDir tmp_;
  QString failure_;
};

TEST_F(ZipArchiverTest, TakesThePatternsInTheOrderGivenAndByNameWithin) {
  const std::vector<std::pair<QStringList, QStringList>> cases = {
      {{"*.Mdb", "*.Dat", "*.txt"},
       {"DataCari.Mdb", "DataStok.Mdb", "StokHarGrid.Dat", "Müşteri notları.txt"}},
      {{"*.txt", "*.Mdb"}, {"Müşteri notları.txt", "DataCari.Mdb", "DataStok.Mdb"}},
      {{"*.Mdb", "DataCari.*"}, {"DataCari.Mdb", "DataStok.Mdb"}},  // once, where first matched
  };
  for (const auto& [patterns, members] : cases) {
    ZipArchiver zip;
    zip.SetArchiveName(Archive());
    AddPatterns(zip, patterns);
    const jet::Status made = zip.Make();
    ASSERT_TRUE(made.ok()) << made.message();
    EXPECT_TRUE(FailureText(made).isEmpty());
    EXPECT_EQ(NamesOf(ReadZip(Archive())), members) << patterns.join(' ').toStdString();
    ExpectHoldsAppFiles();
    EXPECT_EQ(FilesUnder(Out()), QStringList{"140509Data.ZIP"});
  }
}

TEST_F(ZipArchiverTest, RefusesWhatItCannotDoAndWritesNothing) {
  struct Case {
    const char* what;
    QString archive;
    int32_t level;
    QString option;
    QStringList patterns;
    jet::Code code;
    QString says;
  };
  const std::vector<Case> cases = {
      {"no archive name", "", 0, "", {"*.Mdb"}, jet::Code::kInvalidArgument, "adı verilmedi"},
      {"setting too high", Archive(), 10, "", {"*.Mdb"}, jet::Code::kInvalidArgument, "ayarı 10"},
      {"negative setting", Archive(), -1, "", {"*.Mdb"}, jet::Code::kInvalidArgument, "ayarı -1"},
      {"unknown option", Archive(), 0, "-r", {"*.Mdb"}, jet::Code::kInvalidArgument, "-r"},
      {"nothing matches", Archive(), 0, "", {"*.xls", "*.doc"}, jet::Code::kNotFound, "*.xls"},
  };
  for (const Case& c : cases) {
    ZipArchiver zip;
    zip.SetArchiveName(c.archive);
    zip.SetCompressionLevel(c.level);
    for (const QString& p : c.patterns) zip.AddFiles(App() + "/" + p, c.option);
    const jet::Status made = zip.Make();
    EXPECT_EQ(made.code(), c.code) << c.what;
    EXPECT_TRUE(FailureText(made).contains(c.says)) << c.what << ": " << made.message();
    EXPECT_TRUE(FilesUnder(Out()).isEmpty()) << c.what;
  }
}

TEST_F(ZipArchiverTest, NeverTakesAJournalAndRemovesAFinishedOneOnTheWay) {
  Put("DataCari.Mdb-journal", "");  // an empty journal holds nothing to roll back
  // A journal whose header is zeroed: its save committed, its removal was lost.
  Put("DataStok.Mdb-journal", QByteArray(4132, '\0'));
  ZipArchiver all;
  all.SetArchiveName(Archive());
  all.AddFiles(App() + "/*");
  const jet::Status made = all.Make();
  ASSERT_TRUE(made.ok()) << made.message();
  const QStringList names = NamesOf(ReadZip(Archive()));
  EXPECT_FALSE(names.contains("DataCari.Mdb-journal"));
  EXPECT_FALSE(names.contains("DataStok.Mdb-journal"));
  EXPECT_FALSE(QFile::exists(App() + "/DataStok.Mdb-journal"));
  EXPECT_FALSE(QFile::exists(App() + "/DataCari.Mdb-journal"));
  ExpectHoldsAppFiles();
}

// The default file system, but the first shared lock on `path` is taken after `replace`
// runs: a compact renaming its copy over the name between the backup's open and its lock.
class ReplacedBeforeLock final : public jet::FileSystem {
 public:
  ReplacedBeforeLock(std::string path, std::function<void()> replace)
      : path_(std::move(path)), replace_(std::move(replace)) {}

  jet::Result<std::unique_ptr<jet::File>> Open(const std::string& path,
                                               jet::OpenMode mode) override {
    JET_ASSIGN_OR_RETURN(auto file, base_->Open(path, mode));
    if (path != path_ || !replace_) return file;
    return std::unique_ptr<jet::File>(new LateLock(std::move(file), std::exchange(replace_, {})));
  }
  bool Exists(const std::string& path) override { return base_->Exists(path); }
  jet::Status Remove(const std::string& path) override { return base_->Remove(path); }
  jet::Status Rename(const std::string& from, const std::string& to) override {
    return base_->Rename(from, to);
  }
  jet::Status SyncDirectory(const std::string& dir) override { return base_->SyncDirectory(dir); }
  jet::Result<jet::FileStamp> Stat(const std::string& path) override { return base_->Stat(path); }
  jet::Result<std::string> RealPath(const std::string& path) override {
    return base_->RealPath(path);
  }
  jet::Result<jet::FileOwnership> Ownership(const std::string& path) override {
    return base_->Ownership(path);
  }
  jet::Status SetOwnership(const std::string& path, const jet::FileOwnership& o) override {
    return base_->SetOwnership(path, o);
  }

 private:
  class LateLock final : public jet::File {
   public:
    LateLock(std::unique_ptr<jet::File> base, std::function<void()> before)
        : base_(std::move(base)), before_(std::move(before)) {}
    jet::Status Read(uint64_t at, std::span<uint8_t> out) override { return base_->Read(at, out); }
    jet::Status Write(uint64_t at, std::span<const uint8_t> in) override {
      return base_->Write(at, in);
    }
    jet::Status Sync() override { return base_->Sync(); }
    jet::Result<uint64_t> Size() override { return base_->Size(); }
    jet::Status Truncate(uint64_t size) override { return base_->Truncate(size); }
    jet::Result<jet::FileStamp> Stat() override { return base_->Stat(); }
    jet::Status Lock(jet::LockMode mode, jet::LockRegion region) override {
      if (before_ && mode == jet::LockMode::kShared) std::exchange(before_, {})();
      return base_->Lock(mode, region);
    }

   private:
    std::unique_ptr<jet::File> base_;
    std::function<void()> before_;
  };

  jet::FileSystem* base_ = jet::FileSystem::Default();
  std::string path_;
  std::function<void()> replace_;
};

TEST_F(ZipArchiverTest, AFileReplacedBeforeItsLockIsCopiedAsTheNameHoldsItNow) {
  const QByteArray compacted = SomeAccessBytes(40000, 11);
  const std::string stok = QFile::encodeName(App() + "/DataStok.Mdb").toStdString();
  ReplacedBeforeLock fs(stok, [&] {
    WriteFile(App() + "/DataStok.Mdb.compacting", compacted);
    ASSERT_TRUE(QFile::rename(App() + "/DataStok.Mdb", App() + "/eski"));  // kept open by the copy
    ASSERT_TRUE(QFile::rename(App() + "/DataStok.Mdb.compacting", App() + "/DataStok.Mdb"));
    ASSERT_TRUE(QFile::resize(App() + "/eski", 0));  // what the compact leaves of the old file
  });
  ASSERT_EQ(Make(&fs), jet::Code::kOk) << failure_.toStdString();
  for (const auto& m : ReadZip(Archive())) {
    if (m.name == "DataStok.Mdb") {
      EXPECT_EQ(m.bytes, compacted);
    }
  }
  ExpectHoldsAppFiles();
}

// A member named as an Access file that is none (emptied by a compact that replaced it, or
// garbage) fails the backup, naming it, instead of being archived as the shop's data.
TEST_F(ZipArchiverTest, AnEmptyOrForeignDataFileFailsTheBackup) {
  for (const QByteArray& bytes :
       {QByteArray(), SomeBytes(8192, 4), SomeAccessBytes(8192, 4).left(5000)}) {
    Put("DataStok.Mdb", bytes);
    EXPECT_EQ(Make(), jet::Code::kCorruption);
    EXPECT_TRUE(failure_.contains("DataStok.Mdb sağlam bir Access veri dosyası değil"))
        << failure_.toStdString();
    EXPECT_TRUE(FilesUnder(Out()).isEmpty());
  }
}

// A writer's exclusive lock, as a transaction holds it, from another open file.
class WriterLock {
 public:
  explicit WriterLock(const QString& path) {
    auto file = jet::FileSystem::Default()->Open(QFile::encodeName(path).toStdString(),
                                                 jet::OpenMode::kReadWrite);
    EXPECT_TRUE(file.ok());
    if (!file.ok()) return;
    file_ = std::move(*file);
    EXPECT_TRUE(file_->Lock(jet::LockMode::kExclusive).ok());
  }
  void Release() { (void)file_->Lock(jet::LockMode::kUnlocked); }

 private:
  std::unique_ptr<jet::File> file_;
};

TEST_F(ZipArchiverTest, WaitsForAWriterToFinishAndGivesUpClearly) {
  WriterLock writer(App() + "/DataStok.Mdb");
  EXPECT_EQ(Make(jet::FileSystem::Default(), 150ms), jet::Code::kBusy);
  EXPECT_TRUE(failure_.contains("DataStok.Mdb")) << failure_.toStdString();
  EXPECT_TRUE(FilesUnder(Out()).isEmpty());

  std::thread commit([&] {
    std::this_thread::sleep_for(200ms);
    writer.Release();
  });
  EXPECT_EQ(Make(jet::FileSystem::Default(), 2s), jet::Code::kOk) << failure_.toStdString();
  commit.join();
  ExpectHoldsAppFiles();
}

// The same through the engine: a save in progress holds the database's exclusive lock from
// its first change until it commits.
TEST_F(ZipArchiverTest, AnUnfinishedSaveHoldsTheBackupUntilItCommits) {
  const QString path = App() + "/DataCari.Mdb";
  QFile::remove(path);
  const jet::TableSchema table{"DataCari", {{"CariKod", jet::ColumnType::kText, 100}}, {}, 0};
  auto db = jet::Database::Create(QFile::encodeName(path).toStdString(), {table});
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  auto save = (*db)->Begin();
  ASSERT_TRUE(save.ok()) << save.status().ToString();
  ASSERT_TRUE((*save)->Insert("DataCari", {jet::Value(std::string("C-001"))}).ok());

  EXPECT_EQ(Make(jet::FileSystem::Default(), 150ms), jet::Code::kBusy);
  EXPECT_TRUE(failure_.contains("DataCari.Mdb")) << failure_.toStdString();
  EXPECT_TRUE(FilesUnder(Out()).isEmpty());

  ASSERT_TRUE((*save)->Commit().ok());
  EXPECT_EQ(Make(), jet::Code::kOk) << failure_.toStdString();
  ExpectHoldsAppFiles();
}

TEST_F(ZipArchiverTest, AnArchiveThatFailsItsCheckIsRemovedAndTheEarlierOneStays) {
  ASSERT_EQ(Make(), jet::Code::kOk);
  const QByteArray earlier = ReadFile(Archive());
  Put("DataCari.Mdb", SomeAccessBytes(120000, 9));

  jet::FaultFileSystem fs(jet::FileSystem::Default());
  fs.GarbleReadsOf(".ZIP.tmp");  // the bytes on disk differ from what was packed
  EXPECT_EQ(Make(&fs), jet::Code::kCorruption);
  EXPECT_TRUE(failure_.contains("doğrulanamadı")) << failure_.toStdString();
  EXPECT_EQ(ReadFile(Archive()), earlier);
  EXPECT_EQ(FilesUnder(Out()), QStringList{"140509Data.ZIP"});

  EXPECT_EQ(Make(), jet::Code::kOk);
  ExpectHoldsAppFiles();
}

// Every write path step failing in turn (the copies, the archive, its sync, rename and
// folder sync): the archive's name holds either the earlier archive or a complete, checked
// new one. Only a copy whose own removal failed may stay beside it, and the next backup
// removes that.
TEST_F(ZipArchiverTest, EachFailingWriteStepLeavesTheEarlierArchiveOrACheckedNewOne) {
  ASSERT_EQ(Make(), jet::Code::kOk);
  const QByteArray earlier = ReadFile(Archive());
  Put("DataStok.Mdb", SomeAccessBytes(250000, 7));
  const QRegularExpression leftCopy("^140509Data\\.ZIP\\.tmp\\.\\d$");

  jet::FaultFileSystem fs(jet::FileSystem::Default());
  int failures = 0;
  for (int n = 1; n < 400; ++n) {
    fs.Reset();
    fs.FailAt(n);
    const jet::Code result = Make(&fs);
    QStringList files = FilesUnder(Out());
    EXPECT_TRUE(files.removeOne("140509Data.ZIP")) << "step " << n;
    for (const QString& f : files) EXPECT_TRUE(leftCopy.match(f).hasMatch()) << f.toStdString();
    if (result == jet::Code::kOk && fs.count() < n) break;  // no step left to fail
    if (result == jet::Code::kOk) continue;  // a copy's removal failed: the archive stands
    ++failures;
    EXPECT_EQ(result, jet::Code::kIoError) << failure_.toStdString();
    EXPECT_TRUE(failure_.contains("injected")) << failure_.toStdString();
    if (ReadFile(Archive()) != earlier) ExpectHoldsAppFiles();  // renamed, folder sync failed
  }
  EXPECT_GE(failures, 12);  // four copies made and written, the archive's steps
  EXPECT_EQ(Make(), jet::Code::kOk);
  EXPECT_EQ(FilesUnder(Out()), QStringList{"140509Data.ZIP"});
  ExpectHoldsAppFiles();
}

}  // namespace
}  // namespace backup
