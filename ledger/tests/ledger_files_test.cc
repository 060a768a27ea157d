// The account lines on real files: read back by `pelvora-mdb export` and the three readers, the
// balance against a sum made from the files alone, the table added to a shop's Access-made file
// without touching anything else, and failures of the disk that store nothing.
#include <QFile>
#include <cmath>
#include <map>

#include "jet/check.h"
#include "jet/database.h"
#include "jet/fault_file_system.h"
#include "ledger_driver.h"
#include "store/table_cache.h"
#include "store/table_layouts.h"
#include <QTemporaryDir>
#include <QLocale>

namespace ledger {
namespace {

using shoptest::DataFiles;
using shoptest::L;
using shoptest::N;
using shoptest::T;

// Each table's schema and rows as the engine reads them from `path`.
struct FileContents {
  std::map<std::string, jet::TableSchema> schemas;
  std::map<std::string, std::vector<std::vector<jet::Value>>> rows;
};
FileContents Contents(const QString& path) {
  FileContents out;
  auto db = jet::Database::Open(path.toStdString());
  EXPECT_TRUE(db.ok());
  if (!db.ok()) return out;
  auto tables = (*db)->TableNames();
  EXPECT_TRUE(tables.ok());
  if (!tables.ok()) return out;
  for (const std::string& t : *tables) {
    auto schema = (*db)->Schema(t);
    auto read = (*db)->Read(t);
    EXPECT_TRUE(schema.ok() && read.ok()) << t;
    if (!schema.ok() || !read.ok()) continue;
    out.schemas[t] = *schema;
    out.rows[t] = (*read)->rows;
  }
  return out;
}

class LedgerFilesTest : public LedgerFixture {
 protected:
  static DataFiles Shop() {
    DataFiles files;
    files.accounts = {{T("C1"), T("Ahmet Yılmaz")}, {T("C2"), T("Bakkal Mehmet")}};
    for (int i = 0; i < 30; ++i) {
      const double amount = 10.25 * (i + 1);
      files.movements.push_back({T(i % 3 ? "Ahmet Yılmaz" : "Bakkal Mehmet"), T("Mal"), N(1),
                                 N(amount), N(amount), N(amount),
                                 StoredDate(QDateTime(QDate(2026, 1, 1 + i), QTime(9, 0))),
                                 L(i % 4 ? 1 : 0), T("S1")});
    }
    return files;
  }
};

TEST_F(LedgerFilesTest, LinesReadBackThroughTheToolAndTheThreeReadersAndTheBalanceAddsUp) {
  std::string why;
  if (!shoptest::ShopFolder::OraclesInstalled(&why)) GTEST_SKIP() << why;
  start(Shop());
  form_->Open(kScreen);
  form_->Type("Ahm");
  Q_EMIT form_->cariList().chosen();
  const char* const amounts[] = {"12,5", "1000", "0,01", "77,77"};
  for (int i = 0; i < 4; ++i) {
    now_ = QDateTime(QDate(2026, 1, 5 + 7 * i), QTime(12, 0));
    enterLine(amounts[i], QStringLiteral("Açıklama %1 şğüİ").arg(i), i % 2 == 0);
  }
  ASSERT_TRUE(form_->messages.isEmpty()) << form_->messages.join("|").toStdString();

  const QStringList exported = form_->folder().Export("DataCari.Mdb", "CariHareket");
  ASSERT_EQ(exported.size(), 4) << exported.join("\n").toStdString();
  EXPECT_EQ(exported[0], R"(["C1","2026-01-05T12:00:00",12.5,1,"Açıklama 0 şğüİ"])");
  EXPECT_EQ(exported[1], R"(["C1","2026-01-12T12:00:00",1000,0,"Açıklama 1 şğüİ"])");
  EXPECT_EQ(form_->folder().OracleDifference("DataCari.Mdb", "CariHareket"), "");
  EXPECT_EQ(form_->folder().OracleDifference("DataCari.Mdb", "DataCari"), "");
  auto problems = jet::CheckDatabase(cariFile().toStdString());
  ASSERT_TRUE(problems.ok());
  EXPECT_TRUE(problems->empty()) << problems->front();

  // The balance from the files alone: the title's sales less its purchases, the code's
  // payments less its collections.
  double owed = 0;
  for (const auto& row : form_->ReadTable("DataStok.Mdb", "StokHareket")) {
    if (row[0] != T("Ahmet Yılmaz")) continue;
    owed += (std::get<int64_t>(row[7]) ? 1 : -1) * std::get<double>(row[5]);
  }
  for (const auto& row : form_->ReadTable("DataCari.Mdb", "CariHareket")) {
    if (row[0] != T("C1")) continue;
    owed += (std::get<int64_t>(row[3]) ? -1 : 1) * std::get<double>(row[2]);
  }
  const QString expected = QLocale(QLocale::Turkish).toString(std::fabs(owed), 'f', 2) +
                           (owed > 0 ? " Borçlu" : " Alacaklı");
  EXPECT_EQ(balance(), expected);
  EXPECT_EQ(rows()->rowCount(), 20 + 4);
}

TEST_F(LedgerFilesTest, TheTableIsAddedToTheShopsAccessMadeFileAndNothingElseChanges) {
  std::string why;
  if (!shoptest::ShopFolder::OraclesInstalled(&why)) GTEST_SKIP() << why;
  DataFiles files;
  files.copiedFrom = QStringLiteral(PELVORA_SHARED_DIR "/jet4/samples/shop");
  start(files);
  const FileContents before = Contents(cariFile());
  ASSERT_EQ(before.schemas.count("CariHareket"), 0u);
  ASSERT_FALSE(before.rows.at("DataCari").empty());
  form_->Open(kScreen);
  // The sample's first account by code.
  const std::string code = std::get<std::string>(before.rows.at("DataCari").front()[0]);
  form_->Type(QString::fromStdString(code));
  Q_EMIT form_->cariList().chosen();
  ASSERT_FALSE(form_->Text(names::kCode).isEmpty());
  EXPECT_TRUE(form_->messages.isEmpty()) << "a file without the table reads as no lines";
  enterLine("250", "ilk tahsilat");
  ASSERT_TRUE(form_->messages.isEmpty()) << form_->messages.join("|").toStdString();

  const FileContents after = Contents(cariFile());
  for (const auto& [table, schema] : before.schemas) {
    EXPECT_EQ(after.schemas.at(table).columns, schema.columns) << table;
    EXPECT_EQ(after.schemas.at(table).indexes, schema.indexes) << table;
    EXPECT_EQ(after.rows.at(table), before.rows.at(table)) << table;
  }
  ASSERT_EQ(after.rows.at("CariHareket").size(), 1u);
  EXPECT_EQ(after.schemas.at("CariHareket").indexes.size(), 1u);
  for (const auto& [table, rows] : after.rows) {
    EXPECT_EQ(form_->folder().OracleDifference("DataCari.Mdb", QString::fromStdString(table)), "")
        << table;
  }
  auto problems = jet::CheckDatabase(cariFile().toStdString());
  ASSERT_TRUE(problems.ok());
  EXPECT_TRUE(problems->empty()) << problems->front();
  enterLine("50", "ikinci");  // the table there now: the second save only adds its row
  EXPECT_EQ(form_->ReadTable("DataCari.Mdb", "CariHareket").size(), 2u);
}

// The data files' file system in these tests: the fault-injecting one, which can also turn
// read-only, as a file and folder the program may no longer write (a changed permission, a
// disk mounted read-only): nothing opens for writing and nothing is made, removed or renamed.
class ShopFileSystem final : public jet::FileSystem {
 public:
  jet::FaultFileSystem faults{jet::FileSystem::Default()};
  bool readOnly = false;

  jet::Result<std::unique_ptr<jet::File>> Open(const std::string& path,
                                               jet::OpenMode mode) override {
    if (readOnly && mode != jet::OpenMode::kReadOnly) return Refused(path);
    return faults.Open(path, mode);
  }
  bool Exists(const std::string& path) override { return faults.Exists(path); }
  jet::Status Remove(const std::string& path) override {
    return readOnly ? Refused(path) : faults.Remove(path);
  }
  jet::Status Rename(const std::string& from, const std::string& to) override {
    return readOnly ? Refused(from) : faults.Rename(from, to);
  }
  jet::Status SyncDirectory(const std::string& dir) override {
    return readOnly ? Refused(dir) : faults.SyncDirectory(dir);
  }
  jet::Result<jet::FileStamp> Stat(const std::string& path) override { return faults.Stat(path); }
  jet::Result<jet::FileOwnership> Ownership(const std::string& path) override {
    return faults.Ownership(path);
  }
  jet::Status SetOwnership(const std::string& path, const jet::FileOwnership& o) override {
    return readOnly ? Refused(path) : faults.SetOwnership(path, o);
  }
  jet::Result<std::string> RealPath(const std::string& path) override {
    return faults.RealPath(path);
  }

 private:
  static jet::Status Refused(const std::string& path) {
    return jet::Status::IoError(path + ": Permission denied");
  }
};

// A copy of `file` with the journal beside it, opened afresh as the next start after a crash
// opens it (a save cut short is undone): its tables as they stand then.
FileContents AfterARestart(const QString& file) {
  QTemporaryDir dir;
  const QString copy = dir.filePath("DataCari.Mdb");
  EXPECT_TRUE(QFile::copy(file, copy));
  if (QFile::exists(file + "-journal")) {
    EXPECT_TRUE(QFile::copy(file + "-journal", copy + "-journal"));
  }
  FileContents contents = Contents(copy);
  auto problems = jet::CheckDatabase(copy.toStdString());
  EXPECT_TRUE(problems.ok() && problems->empty());
  return contents;
}

// Every way a save can fail, at every step it takes, into a file with the table and into a
// shop's file without it (where the failing save is the one that adds it): nothing is stored,
// and the screen says why in Turkish.
TEST_F(LedgerFilesTest, AFailedSaveStoresNothingAndSaysSoInTurkish) {
  enum class Fault { kReadOnly, kDiskFull, kOneWriteFails, kCrash };
  for (const bool tableThere : {true, false}) {
    DataFiles shop = Shop();
    shop.withCashLines = tableThere;
    for (const Fault fault :
         {Fault::kReadOnly, Fault::kDiskFull, Fault::kOneWriteFails, Fault::kCrash}) {
      for (int64_t n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "table there " << tableThere << ", fault "
                                        << static_cast<int>(fault) << ", step " << n);
        ShopFileSystem fs;
        jet::FaultFileSystem& faults = fs.faults;
        form_ = std::make_unique<shoptest::ScreenDriver>(
            shop, std::vector<shoptest::ScreenDriver::Installer>{
                      [&](screens::ScreenHost& host) {
                        host.tableCache().SetOpener([&](const QString& path) {
                          return jet::Database::Open(path.toStdString(), &fs);
                        });
                      },
                      [](screens::ScreenHost& host) { records::InstallRecordScreens(host); },
                      [this](screens::ScreenHost& host) {
                        InstallLedgerScreen(host, [this] { return now_; });
                      }});
        form_->Open(kScreen);
        form_->Type("Ahm");
        Q_EMIT form_->cariList().chosen();
        const int shown = rows()->rowCount();
        const FileContents before = Contents(cariFile());
        faults.Reset();
        switch (fault) {
          case Fault::kReadOnly:
            fs.readOnly = true;
            break;
          case Fault::kDiskFull:
            faults.FailAt(1, 1 << 30);
            break;
          case Fault::kOneWriteFails:
            faults.FailAt(n);
            break;
          case Fault::kCrash:
            faults.StopAt(n);
            break;
        }
        enterLine("75", "kasa");
        const bool reached = faults.count() >= n;
        const bool failed = !form_->messages.isEmpty();
        faults.Reset();
        fs.readOnly = false;
        const FileContents after = AfterARestart(cariFile());
        if (fault == Fault::kCrash) {
          // The power gone at any step: after the restart the line is wholly there or not at
          // all (what the screen said before the power went is never seen).
          const auto lines = after.rows.find("CariHareket");
          const bool stored = lines != after.rows.end() && !lines->second.empty();
          FileContents kept = after;
          if (stored) {
            EXPECT_EQ(lines->second.size(), 1u);
            EXPECT_EQ(lines->second[0][2], N(75));
          }
          if (!tableThere && !stored) {
            EXPECT_EQ(after.schemas.count("CariHareket"), 0u);
          }
          kept.rows.erase("CariHareket");
          FileContents was = before;
          was.rows.erase("CariHareket");
          EXPECT_EQ(kept.rows, was.rows);
        } else if (failed) {
          EXPECT_EQ(form_->messages.size(), 1);
          EXPECT_TRUE(form_->messages[0].contains("kaydedilemedi") ||
                      form_->messages[0].contains("yazılamadı") ||
                      form_->messages[0].contains("açılamadı"))
              << form_->messages[0].toStdString();
          EXPECT_EQ(after.rows, before.rows);
          EXPECT_EQ(after.schemas.count("CariHareket"), before.schemas.count("CariHareket"));
          EXPECT_EQ(rows()->rowCount(), shown) << "the statement shows no line";
        } else {
          EXPECT_EQ(after.rows.at("CariHareket").size(), 1u);
        }
        form_.reset();
        if (fault == Fault::kReadOnly || fault == Fault::kDiskFull) {
          EXPECT_TRUE(failed);
          break;
        }
        if (!reached) break;
        if (n > 200) {
          ADD_FAILURE() << "no end to the steps";
          break;
        }
      }
    }
  }
}

}  // namespace
}  // namespace ledger
