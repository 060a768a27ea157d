// A data file that cannot be read is said at start-up, in one message naming each such
// file with its reason, and again when a later refresh first meets one; the screens stay
// empty and nothing is written to the file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "jet/database.h"
#include "jet/fault_file_system.h"
#include "screens/screen_deck.h"
#include "shell/ana_menu.h"
#include "store/data_source.h"
#include "store/record_set.h"
#include "testing/shop_folder.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace shell {
namespace {

using shoptest::Account;
using shoptest::DataFiles;
using shoptest::Item;
using shoptest::T;

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}
// As a disk or a copy cut short leaves it.
void Truncate(const QString& path) { Write(path, Read(path).left(3000)); }
// The header page overwritten, as by another program's bytes.
void Garble(const QString& path) {
  QByteArray bytes = Read(path);
  bytes.replace(0, 512, QByteArray(512, 'x'));
  Write(path, bytes);
}

// As a copy broken off past the table definitions leaves it: a season of movements put in,
// then the file cut to half its pages, so its first pages (definitions, items) read whole
// and only the movements' later pages are gone.
void CutPastTheDefinitions(const QString& stock) {
  {
    auto db = jet::Database::Open(stock.toStdString());
    ASSERT_TRUE(db.ok());
    auto schema = (*db)->Schema("StokHareket");
    ASSERT_TRUE(schema.ok());
    auto tx = (*db)->Begin();
    ASSERT_TRUE(tx.ok());
    for (int n = 0; n < 3000; ++n) {
      shoptest::Row row = {T("Ali Veli"), T("Vida"), shoptest::N(n % 9 + 1)};
      row.resize(schema->columns.size(), jet::Null{});
      ASSERT_TRUE((*tx)->Insert("StokHareket", row).ok());
    }
    ASSERT_TRUE((*tx)->Commit().ok());
  }
  const QByteArray bytes = Read(stock);
  Write(stock, bytes.left(std::max<qsizetype>(32, bytes.size() / 4096 / 2) * 4096));
}

class DamagedDataFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    DataFiles files;
    files.accounts = {Account("A1", "Ali", "555")};
    files.items = {Item("S1", T("Vida"), 1.5, 2)};
    shoptest::WriteDataFiles(dir_.path(), files);
    toolkit::SetMessageHook([this](const QString& text) { messages_ << text; });
  }
  void TearDown() override {
    window_.reset();
    toolkit::SetMessageHook({});
  }
  QString File(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  void Start() {
    window_ = std::make_unique<AnaMenu>(dir_.path());
    window_->show();
    QApplication::setActiveWindow(window_.get());
  }

  QTemporaryDir dir_;
  QStringList messages_;
  std::unique_ptr<AnaMenu> window_;
};

TEST_F(DamagedDataFile, IsNamedWithItsReasonInOneMessageAtStart) {
  const struct {
    const char* what;
    std::function<void(const QString& cari, const QString& stok)> damage;
    QStringList named, notNamed;
  } cases[] = {
      {"stock file cut short",
       [](auto&, auto& stok) { Truncate(stok); },
       {"DataStok.Mdb okunamıyor: veri dosyası bozuk."},
       {"DataCari.Mdb"}},
      {"stock file cut past its definitions",
       [](auto&, auto& stok) { CutPastTheDefinitions(stok); },
       {"DataStok.Mdb okunamıyor: veri dosyası bozuk."},
       {"DataCari.Mdb"}},
      {"account file garbled",
       [](auto& cari, auto&) { Garble(cari); },
       {"DataCari.Mdb okunamıyor: veri dosyası bozuk."},
       {"DataStok.Mdb"}},
      {"both",
       [](auto& cari, auto& stok) { Garble(cari), Truncate(stok); },
       {"DataCari.Mdb okunamıyor", "DataStok.Mdb okunamıyor", "Bu dosyalara hiçbir şey yazılmaz"},
       {}},
  };
  DataFiles sound;
  sound.accounts = {Account("A1", "Ali", "555")};
  sound.items = {Item("S1", T("Vida"), 1.5, 2)};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    window_.reset();
    messages_.clear();
    QFile::remove(File("DataCari.Mdb"));
    QFile::remove(File("DataStok.Mdb"));
    shoptest::WriteDataFiles(dir_.path(), sound);
    c.damage(File("DataCari.Mdb"), File("DataStok.Mdb"));
    const QByteArray cari = Read(File("DataCari.Mdb")), stok = Read(File("DataStok.Mdb"));

    Start();
    ASSERT_EQ(messages_.size(), 1) << messages_.join("|").toStdString();
    for (const QString& text : c.named) {
      EXPECT_TRUE(messages_[0].contains(text)) << messages_[0].toStdString();
    }
    for (const QString& text : c.notNamed) {
      EXPECT_FALSE(messages_[0].contains(text)) << messages_[0].toStdString();
    }
    window_->menuClick(1);  // the stock screen: its search reads the files again
    window_->deck().searchBox(screens::Screen::kStockItems)->setText("V");
    EXPECT_EQ(messages_.size(), 1) << "said again: " << messages_.join("|").toStdString();
    window_.reset();
    EXPECT_EQ(Read(File("DataCari.Mdb")), cari);
    EXPECT_EQ(Read(File("DataStok.Mdb")), stok);
  }
}

TEST_F(DamagedDataFile, ARefreshThatMeetsAFileDamagedSinceStartSaysSo) {
  Start();
  ASSERT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();
  Truncate(File("DataStok.Mdb"));
  window_->menuClick(1);
  window_->deck().searchBox(screens::Screen::kStockItems)->setText("V");
  ASSERT_EQ(messages_.size(), 1) << messages_.join("|").toStdString();
  EXPECT_TRUE(messages_[0].startsWith("DataStok.Mdb okunamıyor: veri dosyası bozuk."))
      << messages_[0].toStdString();
  EXPECT_FALSE(messages_[0].contains("DataCari.Mdb"));
}

// A journal left by a save to `stockFile` cut short after it began changing the file, as
// a crash leaves it; false when no stop point left one.
bool LeaveHotJournal(const QString& stockFile) {
  const QByteArray before = Read(stockFile);
  for (int64_t n = 1; n < 80; ++n) {
    {
      jet::FaultFileSystem fault(jet::FileSystem::Default());
      auto db = jet::Database::Open(stockFile.toStdString(), &fault);
      if (!db.ok()) return false;
      auto tx = (*db)->Begin();
      if (!tx.ok()) return false;
      for (int i = 0; i < 200; ++i) {
        const std::string code = "K" + std::to_string(i);
        if (!(*tx)->Insert("DataStok", Item(code.c_str(), T("Kalem"), 1, 2)).ok()) return false;
      }
      fault.StopAt(n);  // the power goes at the n-th write or sync
      (void)(*tx)->Commit();
    }
    if (QFile::exists(stockFile + "-journal") && Read(stockFile) != before) return true;
    QFile::remove(stockFile + "-journal");
  }
  return false;
}

// A backup put back while another copy's cut-short save left its journal beside it: the
// journal is set aside under a dated name, never applied, the shop is told once, and the
// file is read as it stands.
TEST_F(DamagedDataFile, AnotherFilesJournalIsSetAsideSaidOnceAndTheFileRead) {
  QTemporaryDir other;
  DataFiles files;
  files.items = {Item("B1", T("Başka"), 1, 2)};
  shoptest::WriteDataFiles(other.path(), files);
  const QString otherStock = other.filePath("DataStok.Mdb");
  ASSERT_TRUE(LeaveHotJournal(otherStock));
  ASSERT_TRUE(QFile::copy(otherStock + "-journal", File("DataStok.Mdb-journal")));
  const QByteArray stock = Read(File("DataStok.Mdb"));

  Start();
  ASSERT_EQ(messages_.size(), 1) << messages_.join("|").toStdString();
  EXPECT_TRUE(messages_[0].startsWith("DataStok.Mdb yanında başka bir dosyaya ait yarım kalmış"))
      << messages_[0].toStdString();
  EXPECT_FALSE(messages_[0].contains("okunamıyor")) << messages_[0].toStdString();
  EXPECT_EQ(Read(File("DataStok.Mdb")), stock) << "the journal was applied";
  EXPECT_FALSE(QFile::exists(File("DataStok.Mdb-journal")));
  const QStringList kept = QDir(dir_.path()).entryList({"DataStok.Mdb-journal.*"}, QDir::Files);
  ASSERT_EQ(kept.size(), 1);
  EXPECT_TRUE(messages_[0].contains(kept[0])) << messages_[0].toStdString();

  window_->menuClick(1);
  window_->deck().searchBox(screens::Screen::kStockItems)->setText("V");
  EXPECT_EQ(window_->deck().dataStok().Recordset()->RecordCount(), 1);
  EXPECT_EQ(messages_.size(), 1) << messages_.join("|").toStdString();
}

}  // namespace
}  // namespace shell
