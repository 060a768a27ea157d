// Screen 5 ("Devir Stok Girişi") through the real window on real data files: an item
// scanned or taken from the list, its count typed on the on-screen keyboard and stored as
// one movement that brings the quantity on hand to the count; read back through a fresh data
// source, `pelvora-mdb export` and the independent readers. Failures of the disk store
// nothing, and another program's sale between the take and "Kaydet" is counted, not
// overwritten.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "jet/check.h"
#include "jet/database.h"
#include "jet/fault_file_system.h"
#include "movement_grid.h"
#include "movement_table_model.h"
#include "movements/design_names.h"
#include "movements/movements.h"
#include "records/records.h"
#include "screens/pick_list.h"
#include "store/columns.h"
#include "store/table_cache.h"
#include "testing/screen_driver.h"
#include "toolkit/text_box.h"

// Texts as gtest prints them when a comparison fails.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace movements {
namespace {

namespace stok = store::stok;
namespace har = store::stokhareket;
using shoptest::DataFiles;
using shoptest::L;
using shoptest::N;
using shoptest::Null;
using shoptest::T;

constexpr screens::Screen kScreen = screens::Screen::kCarriedOverStock;
const QDateTime kNow(QDate(2026, 12, 18), QTime(10, 11, 12, 345));

// An item's code, name, cost, on hand, bought and sold (null: no value), and whether it has
// a movement already.
struct Stock {
  const char* code;
  const char* name;
  double cost;
  jet::Value onHand, bought, sold;
  bool moved;
};

const Stock kShelf[] = {
    {"8690001", "Çay 500 g", 60, Null(), Null(), Null(), false},
    {"8690002", "Şeker 1 kg", 28, N(40), N(50), N(10), true},
    {"8690003", "Un 5 kg", 90, N(8), N(10), N(2), true},
    {"8690004", "Zeytinyağı 1 l", 180, N(-4), N(0), N(4), true},  // sold short
    {"8690005", "Beyaz Peynir kg", 150, N(1), N(1), N(0), false},
    {"8690006", "Tuz 750 g", 5, N(6), N(6), N(0), true},
};

DataFiles ShelfFiles() {
  DataFiles files;
  for (const Stock& s : kShelf) {
    files.items.push_back(
        {T(s.code), T(s.name), N(s.cost), N(s.cost + 1), s.onHand, s.bought, s.sold, N(0)});
    if (s.moved)
      files.movements.push_back({T("Ali"), T(s.name), N(1), N(s.cost + 1), N(s.cost), N(s.cost + 1),
                                 Null(), L(1), T(s.code)});
  }
  return files;
}

// A data file's handle through `fs` for the store, installed before the files open.
shoptest::ScreenDriver::Installer OpenThrough(jet::FileSystem* fs) {
  return [fs](screens::ScreenHost& host) {
    host.tableCache().SetOpener(
        [fs](const QString& path) { return jet::Database::Open(path.toStdString(), fs); });
  };
}

// The POSIX files, with DataStok.Mdb refused for writing as a file without write permission
// is (the tests may run as root, for whom permissions refuse nothing).
class ReadOnlyStockFile final : public jet::FileSystem {
 public:
  jet::Result<std::unique_ptr<jet::File>> Open(const std::string& path,
                                               jet::OpenMode mode) override {
    if (mode != jet::OpenMode::kReadOnly && path.ends_with("DataStok.Mdb"))
      return jet::Status::IoError("cannot open " + path + ": Permission denied");
    return base_->Open(path, mode);
  }
  bool Exists(const std::string& path) override { return base_->Exists(path); }
  jet::Status Remove(const std::string& path) override { return base_->Remove(path); }
  jet::Status Rename(const std::string& from, const std::string& to) override {
    return base_->Rename(from, to);
  }
  jet::Status SyncDirectory(const std::string& dir) override { return base_->SyncDirectory(dir); }
  jet::Result<jet::FileStamp> Stat(const std::string& path) override { return base_->Stat(path); }
  jet::Result<jet::FileOwnership> Ownership(const std::string& path) override {
    return base_->Ownership(path);
  }
  jet::Status SetOwnership(const std::string& path, const jet::FileOwnership& o) override {
    return base_->SetOwnership(path, o);
  }
  jet::Result<std::string> RealPath(const std::string& path) override {
    return base_->RealPath(path);
  }

 private:
  jet::FileSystem* base_ = jet::FileSystem::Default();
};

class CountScreenTest : public ::testing::Test {
 protected:
  void start(const DataFiles& files = ShelfFiles(), jet::FileSystem* fs = nullptr) {
    form_.reset();
    std::vector<shoptest::ScreenDriver::Installer> installers;
    if (fs) installers.push_back(OpenThrough(fs));
    installers.push_back(records::InstallRecordScreens);
    installers.push_back([](screens::ScreenHost& host) { InstallMovementScreen(host); });
    installers.push_back(
        [](screens::ScreenHost& host) { InstallCountScreen(host, [] { return kNow; }); });
    form_ = std::make_unique<shoptest::ScreenDriver>(files, installers);
    form_->Open(kScreen);
  }

  template <class T = QWidget>
  T* w(const QString& name) {
    T* found = form_->control<T>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }
  toolkit::TextBox* codeBox() { return w<toolkit::TextBox>(names::CountBox(0)); }
  toolkit::TextBox* countBox() { return w<toolkit::TextBox>(names::CountBox(1)); }
  QString label(int i) { return w<QLabel>(names::CountLabel(i))->text(); }
  QPushButton* kaydet() { return w<QPushButton>(names::kCountSave); }
  MovementGrid* grid() { return w<MovementGrid>(names::kCountGrid); }
  QWidget* keyboard() { return form_->host().keyboardPanel(); }

  // A barcode scanner types the code into the focused box and ends it with Return: the
  // item is taken and the count box takes the keys.
  void scan(const QString& code) {
    QWidget* focused = toolkit::TextBox::focused();
    ASSERT_EQ(focused, form_->searchBox(kScreen)) << "the search box waits for the scan";
    QTest::keyClicks(focused, code);
    QTest::keyClick(focused, Qt::Key_Return);
    ASSERT_EQ(codeBox()->text(), code);
  }
  // The count typed on the on-screen keyboard, then "Kaydet".
  void count(const QString& keys) {
    ASSERT_FALSE(keyboard()->isHidden());
    form_->Type(keys);
    ASSERT_TRUE(kaydet()->isEnabled());
    QTest::mouseClick(kaydet(), Qt::LeftButton);
  }
  // Typing the start of a name on the keyboard, then a double tap on the entry found.
  void take(const QString& typed) {
    form_->Type(typed);
    screens::PickList& list = form_->stokList();
    ASSERT_FALSE(list.isHidden());
    shoptest::ScreenDriver::DoubleClick(list, list.currentIndex().row());
  }

  // The item's row and every movement row as a fresh data source reads them.
  QVariantList item(const QString& code) {
    for (const QVariantList& row :
         form_->folder().ReadThroughStore(QStringLiteral("DataStok.Mdb"), stok::kTable))
      if (row.value(stok::kStokKod).toString() == code) return row;
    ADD_FAILURE() << "no item " << code.toStdString();
    return {};
  }
  std::vector<QVariantList> movements() {
    return form_->folder().ReadThroughStore(QStringLiteral("DataStok.Mdb"), har::kTable);
  }
  void expectReadersAgree() {
    for (const QString& table : {stok::kTable, har::kTable}) {
      const QStringList exported = form_->folder().Export(QStringLiteral("DataStok.Mdb"), table);
      EXPECT_FALSE(exported.value(0).startsWith(QStringLiteral("failed")))
          << exported.value(0).toStdString();
    }
    auto problems = jet::CheckDatabase(form_->folder().filePath("DataStok.Mdb").toStdString());
    ASSERT_TRUE(problems.ok());
    EXPECT_TRUE(problems->empty()) << problems->front();
    std::string why;
    if (!shoptest::ShopFolder::OraclesInstalled(&why)) GTEST_SKIP() << why;
    for (const QString& table : {stok::kTable, har::kTable})
      EXPECT_EQ(form_->folder().OracleDifference(QStringLiteral("DataStok.Mdb"), table), "");
  }
  const QStringList& messages() const { return form_->messages; }

  std::unique_ptr<shoptest::ScreenDriver> form_;
};

// A shelf counted item after item without leaving the screen: each count stores one row
// that brings the quantity on hand to the count, on the side the difference falls.
TEST_F(CountScreenTest, AShelfCountedItemAfterItem) {
  const struct {
    const char* code;
    const char* typed;            // on the on-screen keyboard
    const char* shown;            // the quantity on hand the take shows
    const char* title;            // CariUnvan of the row stored
    int satis;                    // 0 purchase side, 1 sale side
    double miktar;                // the difference
    double onHand, bought, sold;  // the item afterwards; sold -1: still no value
  } cases[] = {
      {"8690001", "24", "0,00 ", "DEVİR", 0, 24, 24, 24, -1},     // first carried-over entry
      {"8690002", "43", "40,00 ", "SAYIM", 0, 3, 43, 53, 10},     // more on the shelf
      {"8690003", "5", "8,00 ", "SAYIM", 1, 3, 5, 10, 5},         // fewer on the shelf
      {"8690004", "2", "-4,00 ", "SAYIM", 0, 6, 2, 6, 4},         // sold short before
      {"8690005", "2,5", "1,00 ", "DEVİR", 0, 1.5, 2.5, 2.5, 0},  // 2,5 kg of cheese
  };
  start();
  size_t rows = movements().size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const QString code = QString::fromUtf8(c.code);
    scan(code);
    EXPECT_EQ(label(3), QString::fromUtf8(c.shown));
    EXPECT_EQ(grid()->model()->rowCount(), c.title == QStringLiteral("DEVİR") ? 0 : 1)
        << "the grid lists the item's movements";
    count(QString::fromUtf8(c.typed));
    ASSERT_TRUE(messages().empty()) << messages().join("|").toStdString();
    EXPECT_EQ(form_->Notice(), "Kaydedildi.");

    const std::vector<QVariantList> stored = movements();
    ASSERT_EQ(stored.size(), ++rows);
    const QVariantList& row = stored.back();
    const double cost = item(code).value(stok::kMaliyet).toDouble();
    EXPECT_EQ(row.value(har::kCariUnvan).toString(), QString::fromUtf8(c.title));
    EXPECT_EQ(row.value(har::kStokAd).toString(), item(code).value(stok::kStokAd).toString());
    EXPECT_DOUBLE_EQ(row.value(har::kMiktar).toDouble(), c.miktar);
    EXPECT_DOUBLE_EQ(row.value(har::kFiyat).toDouble(), cost);
    EXPECT_DOUBLE_EQ(row.value(har::kGFiyat).toDouble(), cost);
    EXPECT_DOUBLE_EQ(row.value(har::kTutar).toDouble(), c.miktar * cost);
    EXPECT_EQ(row.value(har::kTarih).toDateTime(), kNow.addMSecs(-345));
    EXPECT_EQ(row.value(har::kSatis).toInt(), c.satis);
    EXPECT_EQ(row.value(har::kStokKod).toString(), code);

    const QVariantList after = item(code);
    EXPECT_EQ(after.value(stok::kAdet).toDouble(), c.onHand) << "exactly the count";
    EXPECT_DOUBLE_EQ(after.value(stok::kAlisMiktar).toDouble(), c.bought);
    if (c.sold < 0)
      EXPECT_TRUE(after.value(stok::kSatisMiktar).isNull());
    else
      EXPECT_DOUBLE_EQ(after.value(stok::kSatisMiktar).toDouble(), c.sold);

    // The count's line is the grid's chosen row, in view where the keyboard stood; the
    // screen is empty and the search box waits for the next item.
    EXPECT_TRUE(keyboard()->isHidden());
    EXPECT_EQ(grid()->chosenRow(), grid()->model()->rowCount() - 1);
    EXPECT_FALSE(grid()->chosenRowInView().isEmpty());
    EXPECT_EQ(codeBox()->text(), "");
    EXPECT_EQ(label(1), "");
    EXPECT_FALSE(kaydet()->isEnabled());
    EXPECT_EQ(form_->state().keyTarget, form_->searchBox(kScreen));
    form_->ExpireNotices();
  }
  const QStringList exported = form_->folder().Export(QStringLiteral("DataStok.Mdb"), stok::kTable);
  EXPECT_TRUE(exported.contains(R"(["8690004","Zeytinyağı 1 l",180,181,2,6,4,0])"))
      << exported.join("\n").toStdString();
  EXPECT_TRUE(exported.contains(R"(["8690005","Beyaz Peynir kg",150,151,2.5,2.5,0,0])"))
      << exported.join("\n").toStdString();
  const QStringList lines = form_->folder().Export(QStringLiteral("DataStok.Mdb"), har::kTable);
  EXPECT_TRUE(lines.filter(QStringLiteral("\"DEVİR\",\"Çay 500 g\",24,60,60,1440,")).size() == 1)
      << lines.join("\n").toStdString();
  expectReadersAgree();
}

// A count equal to the quantity on hand stores nothing and says so; the next item follows.
TEST_F(CountScreenTest, ACountEqualToTheQuantityOnHandStoresNothing) {
  start();
  const size_t rows = movements().size();
  scan(QStringLiteral("8690006"));
  count(QStringLiteral("6"));
  EXPECT_TRUE(messages().empty()) << messages().join("|").toStdString();
  EXPECT_EQ(form_->Notice(), "Sayılan miktar eldekiyle aynı (6,00); kaydedilecek bir fark yok.");
  EXPECT_EQ(movements().size(), rows);
  EXPECT_EQ(item(QStringLiteral("8690006")).value(stok::kAdet).toDouble(), 6);
  EXPECT_EQ(form_->state().keyTarget, form_->searchBox(kScreen));
  EXPECT_EQ(codeBox()->text(), "");
}

// What a count box may not hold is refused with a sentence saying why, and nothing is
// stored; the item stays for a count typed right.
TEST_F(CountScreenTest, ACountThatIsNoQuantityIsRefused) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "Sayılan miktarı yazın."},
      {"12a", "Sayılan miktar bir sayı olmalı."},
      {"-3", "Sayılan miktar eksi olamaz."},
      {"1.000.000.000.000.000", "Sayılan miktar çok büyük: en çok 999.999.999.999.999 olabilir."},
  };
  start();
  const size_t rows = movements().size();
  take(QStringLiteral("ŞEK"));
  ASSERT_EQ(codeBox()->text(), "8690002");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    form_->messages.clear();
    countBox()->setText(QString::fromUtf8(c.text));  // as a hardware keyboard could leave it
    QTest::mouseClick(kaydet(), Qt::LeftButton);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0], QString::fromUtf8(c.message));
    EXPECT_EQ(codeBox()->text(), "8690002");
  }
  EXPECT_EQ(movements().size(), rows);
  EXPECT_EQ(item(QStringLiteral("8690002")).value(stok::kAdet).toDouble(), 40);
}

// A take by touch hides the keyboard so the item's movements show where it stood; a tap on
// the count box brings it back, and its keys go there under the number boxes' rule.
TEST_F(CountScreenTest, ATakeShowsTheItemAndItsMovementsAndATapBringsTheKeyboardBack) {
  start();
  EXPECT_FALSE(kaydet()->isEnabled());
  take(QStringLiteral("UN"));
  EXPECT_EQ(codeBox()->text(), "8690003");
  EXPECT_EQ(label(1), " Un 5 kg");
  EXPECT_EQ(label(3), "8,00 ");
  EXPECT_EQ(label(5), " Alınan: 10,00   Satılan: 2,00   Maliyet: 90,00");
  EXPECT_TRUE(keyboard()->isHidden());
  EXPECT_TRUE(grid()->isVisible());
  EXPECT_EQ(grid()->model()->rowCount(), 1);
  EXPECT_TRUE(kaydet()->isEnabled());

  QTest::mouseClick(countBox(), Qt::LeftButton);
  EXPECT_FALSE(keyboard()->isHidden());
  form_->Type(QStringLiteral("12a,3"));
  EXPECT_EQ(countBox()->text(), "12,3") << "a letter is no part of a quantity";
  for (int i = 0; i < 4; ++i) form_->Key(QStringLiteral("Sil"));
  EXPECT_EQ(countBox()->text(), "") << "an emptied box is no count of 0";
  form_->Type(QStringLiteral("1234"));
  EXPECT_EQ(countBox()->text(), "1.234");

  // A search for another item forgets this one: its count is never stored on the next.
  QTest::mouseClick(form_->searchBox(kScreen), Qt::LeftButton);
  form_->Type(QStringLiteral("Ç"));
  EXPECT_EQ(codeBox()->text(), "");
  EXPECT_EQ(countBox()->text(), "");
  EXPECT_FALSE(kaydet()->isEnabled());
}

// Another program sells 5 of the item between the take (40 on hand) and "Kaydet": the
// count is taken against the 35 stored, under the write lock, so that sale is kept in the
// totals and the shelf's 43 is what is on hand afterwards.
TEST_F(CountScreenTest, AnotherProgramsSaleBetweenTheTakeAndKaydetIsNotOverwritten) {
  start();
  scan(QStringLiteral("8690002"));
  ASSERT_EQ(label(3), "40,00 ");
  {
    auto db = jet::Database::Open(form_->folder().filePath("DataStok.Mdb").toStdString());
    ASSERT_TRUE(db.ok());
    auto table = (*db)->Read("DataStok");
    ASSERT_TRUE(table.ok());
    size_t i = 0;
    while ((*table)->rows[i][stok::kStokKod] != jet::Value(std::string("8690002"))) ++i;
    std::vector<jet::Value> row = (*table)->rows[i];
    row[stok::kAdet] = 35.0;
    row[stok::kSatisMiktar] = 15.0;
    auto other = (*db)->Begin();
    ASSERT_TRUE(other.ok());
    ASSERT_TRUE((*other)->Update("DataStok", (*table)->ids[i], row).ok());
    ASSERT_TRUE((*other)->Commit().ok());
  }
  count(QStringLiteral("43"));
  ASSERT_TRUE(messages().empty()) << messages().join("|").toStdString();
  const QVariantList after = item(QStringLiteral("8690002"));
  EXPECT_EQ(after.value(stok::kAdet).toDouble(), 43);
  EXPECT_EQ(after.value(stok::kAlisMiktar).toDouble(), 58) << "50 bought and 8 counted in";
  EXPECT_EQ(after.value(stok::kSatisMiktar).toDouble(), 15) << "the other program's sale kept";
  EXPECT_EQ(movements().back().value(har::kMiktar).toDouble(), 8);
  EXPECT_EQ(movements().back().value(har::kSatis).toInt(), 0);
  expectReadersAgree();
}

// A file that cannot be written or a full disk: the count stores nothing, a Turkish sentence
// says so and the count stays on the screen to be saved again. The power gone at any step
// of the save: all of the count or nothing. What is stored is read by another program
// (`pelvora-mdb export`), which opens the file as the next start would.
TEST_F(CountScreenTest, ADiskThatFailsStoresTheCountWholeOrNotAtAll) {
  const auto exported = [&] {
    return form_->folder().Export("DataStok.Mdb", "DataStok") +
           form_->folder().Export("DataStok.Mdb", "StokHareket");
  };
  const auto expectNothingStored = [&](const QStringList& before) {
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("Kayıt kaydedilemedi.")) << messages()[0].toStdString();
    EXPECT_EQ(codeBox()->text(), "8690002");
    EXPECT_EQ(countBox()->text(), "43");
    EXPECT_EQ(exported(), before);
  };
  {
    SCOPED_TRACE("a read-only file");
    ReadOnlyStockFile readOnly;
    start(ShelfFiles(), &readOnly);
    const QStringList before = exported();
    scan(QStringLiteral("8690002"));
    count(QStringLiteral("43"));
    expectNothingStored(before);
    form_.reset();
  }
  jet::FaultFileSystem fault(jet::FileSystem::Default());
  {
    SCOPED_TRACE("a full disk");
    start(ShelfFiles(), &fault);
    const QStringList before = exported();
    scan(QStringLiteral("8690002"));
    fault.FailAt(fault.count() + 1, 1'000'000);  // every write from now on
    count(QStringLiteral("43"));
    fault.Reset();
    expectNothingStored(before);
    form_.reset();
  }
  // The power goes at the n-th write or sync of the save: the program is gone, and the
  // next opening finds all of the count or none of it (what the screen said no one saw).
  const QString counted = QStringLiteral(R"(["8690002","Şeker 1 kg",28,29,43,53,10,0])");
  int none = 0, all = 0;
  for (int64_t n = 1; n < 200; ++n) {
    SCOPED_TRACE(n);
    fault.Reset();
    start(ShelfFiles(), &fault);
    const QStringList before = exported();
    scan(QStringLiteral("8690002"));
    fault.StopAt(fault.count() + n);
    count(QStringLiteral("43"));
    const bool stopped = fault.stopped();
    const QStringList after = exported();
    if (after == before) {
      ++none;
    } else {
      ++all;
      EXPECT_EQ(after.size(), before.size() + 1) << "the count's row, whole";
      EXPECT_TRUE(after.contains(counted)) << after.join("\n").toStdString();
    }
    form_.reset();
    if (!stopped) break;
  }
  EXPECT_GT(none, 0);
  EXPECT_GT(all, 1);
}

}  // namespace
}  // namespace movements
