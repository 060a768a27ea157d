// The screens' behaviour in the real main window, one list of cases run over both backends:
// the shop written into the .mdb files of the folder, or moved onto a fresh database of the
// tests' server with a Pelvora.ini naming it. What the screens show and store must not
// depend on where the rows are.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "movements/design_names.h"
#include "pgsql/migrate.h"
#include "records/design_names.h"
#include "screens/keyboard.h"
#include "screens/pick_list.h"
#include "screens/screen_deck.h"
#include "shell/ana_menu.h"
#include "shop_backend.h"
#include "store/data_source.h"
#include "store/data_sources.h"
#include "store/record_set.h"
#include "store/record_source.h"
#include "store/table_cache.h"
#include "shell_fixture.h"
#include "test_database.h"
#include "testing/screen_driver.h"
#include "testing/shop_folder.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace shell {
namespace {

using screens::Screen;
using shoptest::Account;
using shoptest::DataFiles;
using shoptest::Item;
using shoptest::N;
using shoptest::ScreenDriver;
using shoptest::T;

// The parameter of every case. With kFiles the rows lie in .mdb files in folder_; with kServer
// folder_ holds only the Pelvora.ini and the rows are in the database it names.
enum class Backend { kFiles, kServer };

// ServerTest's own SetUp is called only in the kServer branch, so the file runs never ask for a
// database.
class BothBackends : public pgsql::testing::ServerTest,
                     public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    DataFiles shop;
    shop.accounts = {Account("A1", "Ahmet Yılmaz", "0532"), Account("B1", "Bakkal Mehmet")};
    // The cases below count on these numbers: S2 costs 9.75 with 10 on hand, so a sale of 4 comes
    // to 39 and leaves 6.
    shop.items = {Item("S1", T("Çay"), 10, 12.5, N(7)), Item("S2", T("Şeker"), 8, 9.75, N(10)),
                  Item("S3", T("Irmik"), 4, 5, N(3))};
    if (GetParam() == Backend::kFiles) {
      shoptest::WriteDataFiles(folder_.path(), shop);
    } else {
      ServerTest::SetUp();
      // A skip or fatal failure inside the base SetUp returns only from that function. Without
      // this check the move would go on with no database to move into.
      if (IsSkipped() || HasFatalFailure()) return;
      // The .mdb files are written to a second folder that goes away with this block. folder_
      // never holds them, so a screen that shows rows can only have got them from the server.
      QTemporaryDir source;
      shoptest::WriteDataFiles(source.path(), shop);
      for (const char* file : {"DataCari.Mdb", "DataStok.Mdb"}) {
        const auto moved =
            pgsql::MigrateIntoServer(source.filePath(file).toStdString(), conninfo());
        ASSERT_TRUE(moved.ok()) << moved.status().message();
      }
      // The file object closes at the end of this block, so the whole ini is on disk before the
      // window is built on the folder.
      QFile ini(folder_.filePath(QStringLiteral("Pelvora.ini")));
      ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
      ini.write(QByteArray::fromStdString("[Veritabani]\nBaglanti=" + Uri() + "\n"));
    }
    // Set before the window is built, so that a message raised during start-up is collected too.
    // The hook holds this fixture's address, which is why TearDown has to take it away.
    toolkit::SetMessageHook([this](const QString& text) { messages_ << text; });
    window_ = std::make_unique<AnaMenu>(folder_.path());
    window_->show();
    QApplication::setActiveWindow(window_.get());
  }
  void TearDown() override {
    // The window goes first, while the hook can still receive its messages, and before the base
    // fixture clears up.
    window_.reset();
    toolkit::SetMessageHook({});
    ServerTest::TearDown();
  }

  screens::ScreenDeck& deck() { return window_->deck(); }
  template <class W = QWidget>
  W* Find(const QString& name) {
    W* found = window_->findChild<W*>(name);
    // A name that is not found is recorded as a failure and comes back as null; the case itself is
    // not stopped here.
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }
  toolkit::TextBox* Box(const QString& name) { return Find<toolkit::TextBox>(name); }
  void Click(const QString& name) { QTest::mouseClick(Find(name), Qt::LeftButton); }
  // Taps on the on-screen keyboard, one a character, into the box that has the keys.
  void Type(const QString& text) {
    screens::Keyboard& keyboard = deck().keyboard();
    for (const QChar c : text) {
      // The space key is looked up by its caption, leading blank included: the fifth character of
      // "YENİ MÜŞTERİ" asks for " Boşluk". A character that no key shows is handed to the keyboard
      // as text instead.
      const QString key = c == QLatin1Char(' ') ? QStringLiteral(" Boşluk") : QString(c);
      if (const std::optional<int> at = keyboard.keyShowing(key)) {
        keyboard.click(*at);
      } else {
        keyboard.typeText(QString(c));
      }
    }
  }
  // Focus first, then keys, as the movements screen takes them. The record screens need the
  // opposite order: the text is typed and the focus then puts it in the box.
  void TypeInto(const QString& box, const QString& text) {
    toolkit::RequestFocus(Box(box));
    Type(text);
  }
  void Take(screens::PickList& list, const QString& entry) {
    const int row = ScreenDriver::Entries(list).indexOf(entry);
    // indexOf gives -1 for an entry that is not listed, and the whole text must match. The
    // assertion leaves only this helper, so the case goes on after the failure.
    ASSERT_GE(row, 0) << entry.toStdString();
    ScreenDriver::DoubleClick(list, row);
  }
  // A table as the shop now holds it, read through a cache of its own on the same backend.
  std::vector<QVariantList> Stored(const QString& file, const QString& table) {
    // A fresh cache cannot hold rows the window has changed but not saved, so what is found here
    // was really stored.
    store::TableCache cache;
    OpenShopBackend(folder_.path(), cache);
    store::DataSource source(QStringLiteral("check"), cache);
    // The same path is used for both backends, although with kServer no such file exists in the
    // folder.
    source.setDatabaseName(folder_.filePath(file));
    source.setRecordSource(store::RecordSource::Table(table));
    store::RefreshDataSource(source);
    std::vector<QVariantList> rows;
    const auto set = source.Recordset();
    for (int row = 0; row < set->RecordCount(); ++row) {
      QVariantList values;
      for (int c = 0; c < set->FieldCount(); ++c) values << set->ValueAt(row, c);
      rows.push_back(values);
    }
    return rows;
  }
  // Matches on column 0 and gives the first hit, or null when there is none. The pointer is into
  // the vector passed in, so callers keep that vector in a local of their own.
  static const QVariantList* Row(const std::vector<QVariantList>& rows, const QString& code) {
    for (const QVariantList& row : rows)
      if (row.value(0).toString() == code) return &row;
    return nullptr;
  }

  QTemporaryDir folder_;
  QStringList messages_;
  std::unique_ptr<AnaMenu> window_;
};

TEST_P(BothBackends, SearchSelectsInTurkishOrderAndATakeFillsTheStockScreen) {
  ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
  window_->menuClick(1);
  // Plain code point order would put Irmik first, since Ç and Ş both lie beyond the basic Latin
  // letters.
  EXPECT_EQ(ScreenDriver::Entries(deck().stokList()), QStringList({"Çay", "Irmik", "Şeker"}));
  Type(QStringLiteral("ş"));
  EXPECT_EQ(deck().stokList().selectedText(), "Şeker");
  Take(deck().stokList(), QStringLiteral("Şeker"));
  EXPECT_EQ(Box(records::names::StockBox(0))->text(), "S2");
  // The stored 9.75 is shown with a decimal comma.
  EXPECT_EQ(Box(records::names::StockBox(3))->text(), "9,75");
  EXPECT_EQ(Find<QLabel>(records::names::kQuantity)->text(), "10 ");

  // The account list: a search for "ahm" selects the account, the take fills its boxes.
  window_->menuClick(0);
  Type(QStringLiteral("ahm"));
  EXPECT_EQ(deck().cariList().selectedText(), "Ahmet Yılmaz");
  Take(deck().cariList(), QStringLiteral("Ahmet Yılmaz"));
  EXPECT_EQ(Box(records::names::CustomerBox(0))->text(), "A1");
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
}

TEST_P(BothBackends, CustomerAndStockSavesAreStored) {
  window_->menuClick(0);
  Type(QStringLiteral("130.001"));  // a miss: a new account
  // On the record screens the keys typed go into the box touched next.
  toolkit::RequestFocus(Box(records::names::CustomerBox(0)));
  Type(QStringLiteral("YENİ MÜŞTERİ"));
  toolkit::RequestFocus(Box(records::names::CustomerBox(1)));
  Click(records::names::kCustomerNew);
  ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();

  window_->menuClick(1);
  Type(QStringLiteral("ırm"));
  Take(deck().stokList(), QStringLiteral("Irmik"));
  Type(QStringLiteral("6,25"));
  // The focus is what moves the typed 6,25 into the price box, in place of the 5 that came with
  // the item.
  toolkit::RequestFocus(Box(records::names::StockBox(3)));
  ASSERT_EQ(Box(records::names::StockBox(3))->text(), "6,25");
  Click(records::names::kStockEdit);
  ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();

  // The window is still open here, so the saves must have reached the store by themselves and not
  // on closing.
  const auto accounts = Stored(QStringLiteral("DataCari.Mdb"), QStringLiteral("DataCari"));
  ASSERT_NE(Row(accounts, "130.001"), nullptr);
  EXPECT_EQ(Row(accounts, "130.001")->value(1).toString(), "YENİ MÜŞTERİ");
  const auto items = Stored(QStringLiteral("DataStok.Mdb"), QStringLiteral("DataStok"));
  ASSERT_NE(Row(items, "S3"), nullptr);
  EXPECT_DOUBLE_EQ(Row(items, "S3")->value(3).toDouble(), 6.25);
  EXPECT_DOUBLE_EQ(Row(items, "S3")->value(2).toDouble(), 4) << "an untouched box keeps its value";
}

TEST_P(BothBackends, ASaleStoresItsLineAndTotalsAndShowsInTheGrid) {
  window_->menuClick(4);
  Click(movements::names::Label(0));
  deck().searchBox(Screen::kStockMovements)->setText(QStringLiteral("Ahm"));
  // The signals are emitted directly in place of the mouse; the search text set just before
  // decides which entry is chosen.
  Q_EMIT deck().cariList().chosen();
  Click(movements::names::Label(1));
  deck().searchBox(Screen::kStockMovements)->setText(QStringLiteral("Şek"));
  Q_EMIT deck().stokList().touched();
  Q_EMIT deck().stokList().chosen();
  EXPECT_EQ(Box(movements::names::Box(1))->text(), "Şeker");
  TypeInto(movements::names::Box(2), QStringLiteral("4"));
  // 4 times 9.75, already worked out from the typed quantity before the save is clicked.
  EXPECT_EQ(Find<QLabel>(movements::names::Label(5))->text(), "39,00");
  Click(movements::names::kSave);
  ASSERT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();

  auto* grid = Find<QAbstractItemView>(movements::names::kGrid);
  ASSERT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "S2");

  const auto lines = Stored(QStringLiteral("DataStok.Mdb"), QStringLiteral("StokHareket"));
  ASSERT_EQ(lines.size(), 1u);
  // The line keeps the account by its name, not by its code A1, while the item is kept by its code
  // in column 8.
  EXPECT_EQ(lines[0].value(0).toString(), "Ahmet Yılmaz");
  EXPECT_DOUBLE_EQ(lines[0].value(2).toDouble(), 4);
  EXPECT_DOUBLE_EQ(lines[0].value(5).toDouble(), 39);
  EXPECT_EQ(lines[0].value(8).toString(), "S2");
  // One sale writes to two tables: besides the new line, the item's own row has its running
  // figures changed.
  const auto items = Stored(QStringLiteral("DataStok.Mdb"), QStringLiteral("DataStok"));
  ASSERT_NE(Row(items, "S2"), nullptr);
  EXPECT_DOUBLE_EQ(Row(items, "S2")->value(4).toDouble(), 6) << "10 on hand, 4 sold";
  EXPECT_DOUBLE_EQ(Row(items, "S2")->value(6).toDouble(), 4) << "sold so far";
}

INSTANTIATE_TEST_SUITE_P(Shop, BothBackends, ::testing::Values(Backend::kFiles, Backend::kServer),
                         [](const auto& info) {
                           // GoogleTest puts this at the end of each case's name and accepts only
                           // letters, digits and underscores there.
                           return info.param == Backend::kFiles ? "MdbFiles" : "Server";
                         });

}  // namespace
}  // namespace shell
