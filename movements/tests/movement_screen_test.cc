// Screen 4 through its real widgets on real data files: picking an account and an item,
// typing numbers, saving sales and purchases, deleting rows, and what the grid shows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "grid_columns.h"
#include "jet/check.h"
#include "jet/database.h"
#include "movement_grid.h"
#include "movement_panel.h"
#include "movements/design_names.h"
#include "movements/movements.h"
#include "records/records.h"
#include "screens/number_box.h"
#include "screens/pick_list.h"
#include "store/columns.h"
#include "store/data_source.h"
#include "store/data_sources.h"
#include "store/record_set.h"
#include "store/record_source.h"
#include "movement_driver.h"
#include "testing/screen_driver.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace movements {
namespace {

using screens::ListKind;
using screens::Screen;
using shoptest::DataFiles;
using shoptest::N;
using shoptest::Null;
using shoptest::ScreenDriver;
using shoptest::T;

constexpr Screen kScreen = Screen::kStockMovements;

struct Stock {
  const char* code;
  const char* name;
  double cost, price;
  QVariant bought, sold;  // null: no value
  QVariant onHand = {};   // Adet; null: no value
};

jet::Value Total(const QVariant& v) { return v.isNull() ? Null() : N(v.toDouble()); }

shoptest::Row StockRow(const Stock& s) {
  return {T(s.code),       T(s.name),       N(s.cost),    N(s.price),
          Total(s.onHand), Total(s.bought), Total(s.sold)};
}

class MovementScreenTest : public MovementScreenFixture {
 protected:
  void SetUp() override {
    DataFiles files;
    files.accounts = {{T("C1"), T("Ahmet Yılmaz")}, {T("C2"), T("Bakkal Mehmet")}};
    // On hand: what was counted in before this program (opening stock), plus purchases,
    // minus sales; not a difference of the totals.
    files.items = {StockRow({"S1", "Çay", 10, 12.5, 2.0, 5.0, 7.0}),
                   StockRow({"S2", "Şeker", 8, 9.75, 2.0, 1.0, 10.0}),
                   StockRow({"S3", "Un", 4, 5, QVariant(), QVariant()})};
    start(files);
  }
  // A stock item saved through DataStok's set, as another screen would.
  static void addStock(ScreenDriver& f, const Stock& s) {
    auto set = f.host().dataStok().Recordset();
    set->AddNew();
    set->SetField(0, QString::fromUtf8(s.code));
    set->SetField(1, QString::fromUtf8(s.name));
    set->SetField(2, s.cost);
    set->SetField(3, s.price);
    set->SetField(5, s.bought);
    set->SetField(6, s.sold);
    set->Update();
  }
};

TEST_F(MovementScreenTest, ASaleFromEntryToEnd) {
  form_->Open(kScreen);
  EXPECT_EQ(form_->state().keyTarget, form_->searchBox(kScreen));
  pickAccount("Ahm");
  EXPECT_EQ(box(0)->text(), "Ahmet Yılmaz");
  EXPECT_TRUE(box(2)->isEnabled());
  pickStock("Şek");
  EXPECT_EQ(box(1)->text(), "Şeker");
  EXPECT_EQ(box(3)->text(), "9,75");
  EXPECT_EQ(box(4)->text(), "8");
  EXPECT_EQ(grid()->model()->rowCount(), 0) << "the grid lists the item's movements";
  typeInto(2, "4");
  EXPECT_EQ(amount(), "39,00");
  ASSERT_TRUE(kaydet()->isEnabled());
  click(kaydet());

  EXPECT_TRUE(messages().empty()) << messages().front().toStdString();
  // The number box last focused turns each cleared number box into "0".
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(box(i)->text().isEmpty() || box(i)->text() == "0") << i;
  EXPECT_EQ(store::ReadTurkishNumber(amount(), screens::kBoxNumber), 0.0);
  EXPECT_FALSE(kaydet()->isEnabled());
  EXPECT_EQ(toolkit::TextBox::focused(), form_->searchBox(kScreen));
  EXPECT_EQ(toolkit::BackColor(w(names::Label(kItemSelector))), toolkit::colour::kYellow);

  EXPECT_EQ(grid()->model()->rowCount(), 1) << "a row added through the set shows";
  EXPECT_EQ(grid()->model()->index(0, 1).data().toString(), "S2");

  TableReader rows(stokFile(), "StokHareket");
  ASSERT_EQ(rows.set().RecordCount(), 1);
  rows.set().MoveFirst();
  EXPECT_EQ(rows.set().Field(0).toString(), "Ahmet Yılmaz");
  EXPECT_EQ(rows.set().Field(1).toString(), "Şeker");
  EXPECT_DOUBLE_EQ(rows.set().Field(2).toDouble(), 4);
  EXPECT_DOUBLE_EQ(rows.set().Field(3).toDouble(), 9.75);
  EXPECT_DOUBLE_EQ(rows.set().Field(4).toDouble(), 8);
  EXPECT_DOUBLE_EQ(rows.set().Field(5).toDouble(), 39);
  EXPECT_LT(rows.set().Field(6).toDateTime().secsTo(QDateTime::currentDateTime()), 60);
  EXPECT_EQ(rows.set().Field(7).toInt(), 1);
  EXPECT_EQ(rows.set().Field(8).toString(), "S2");

  TableReader items(stokFile(), "DataStok");
  ASSERT_TRUE(items.find("StokKod", "S2"));
  EXPECT_DOUBLE_EQ(items.set().Field(2).toDouble(), 8);
  EXPECT_DOUBLE_EQ(items.set().Field(3).toDouble(), 9.75);
  EXPECT_DOUBLE_EQ(items.set().Field(4).toDouble(), 6) << "10 on hand, 4 sold";
  EXPECT_DOUBLE_EQ(items.set().Field(5).toDouble(), 2);
  EXPECT_DOUBLE_EQ(items.set().Field(6).toDouble(), 5);
}

TEST_F(MovementScreenTest, TotalsFollowTheLineKind) {
  struct Case {
    const char* item;
    bool sale;
    const char* quantity;
    double bought, sold, onHand;
    int satis;
  } cases[] = {
      {"Çay", false, "10", 12, 5, 17, 0},  // purchase of 10 on 2/5 with 7 on hand
      {"Şeker", true, "4", 2, 5, 6, 1},    // sale of 4 on 2/1 with 10 on hand
      {"Un", true, "3", 0, 3, -3, 1},      // nothing stored yet: counts as 0, so sold short
  };
  int saved = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    enterLine("Bak", QString::fromUtf8(c.item), c.quantity, c.sale);
    ++saved;
    EXPECT_TRUE(messages().empty());
    TableReader items(stokFile(), "DataStok");
    ASSERT_TRUE(items.find("StokAd", QString::fromUtf8(c.item)));
    EXPECT_DOUBLE_EQ(items.set().Field(5).toDouble(), c.bought);
    EXPECT_DOUBLE_EQ(items.set().Field(6).toDouble(), c.sold);
    EXPECT_DOUBLE_EQ(items.set().Field(4).toDouble(), c.onHand);
    TableReader rows(stokFile(), "StokHareket");
    ASSERT_EQ(rows.set().RecordCount(), saved);
    rows.set().MoveLast();
    EXPECT_EQ(rows.set().Field(7).toInt(), c.satis);
    EXPECT_EQ(rows.set().Field(0).toString(), "Bakkal Mehmet");
    form_->Close();
    EXPECT_EQ(w<QPushButton>(names::kKind)->text(), "Satış");
  }
}

TEST_F(MovementScreenTest, NumberBoxesFormatAsTheyAreTyped) {
  form_->Open(kScreen);
  pickAccount("Ahm");
  struct Step {
    const char* key;  // an on-screen key, or "Sil"
    const char* shown;
  } steps[] = {
      {"1", "1"},    {"2", "12"},  {"3", "123"},  {"4", "1.234"}, {"Sil", "123"},
      {"Sil", "12"}, {",", "12,"}, {"5", "12,5"}, {"6", "12,56"}, {"7", "12,57"},
  };
  toolkit::RequestFocus(box(2));
  for (const Step& s : steps) {
    form_->Key(QString::fromUtf8(s.key));
    EXPECT_EQ(box(2)->text(), QString::fromUtf8(s.shown)) << "after " << s.key;
  }
}

TEST_F(MovementScreenTest, LettersGoAndAnEmptyBoxBecomesASelectedZero) {
  form_->Open(kScreen);
  pickAccount("Ahm");
  typeInto(2, "12");
  QTest::keyClicks(box(2), "a");  // the physical keyboard
  EXPECT_EQ(box(2)->text(), "12");
  form_->Key("Sil");
  form_->Key("Sil");
  EXPECT_EQ(box(2)->text(), "0");
  box(2)->setText("5");
  box(2)->setText("");
  EXPECT_EQ(box(2)->text(), "0");
  EXPECT_EQ(box(2)->selectedText(), "0");
  EXPECT_EQ(box(2)->cursorPosition(), 0);
  form_->Key("5");
  EXPECT_EQ(box(2)->text(), "5");
}

TEST_F(MovementScreenTest, TheAmountDrivesKaydet) {
  form_->Open(kScreen);
  EXPECT_EQ(amount(), "0 ");
  pickAccount("Ahm");
  click(w(names::Label(kItemSelector)));  // the search looks for stock items now
  typeInto(3, "12,5");
  typeInto(2, "3");
  EXPECT_EQ(amount(), "37,50");
  EXPECT_TRUE(kaydet()->isEnabled());
  form_->Key("Sil");
  EXPECT_EQ(box(2)->text(), "0");
  EXPECT_EQ(amount(), "0,00");
  EXPECT_FALSE(kaydet()->isEnabled());
  EXPECT_EQ(form_->state().searchedList, ListKind::kAccounts) << "a number box changed last";
}

TEST_F(MovementScreenTest, OpeningTheScreenResetsAStaleAmount) {
  form_->Open(kScreen);
  pickAccount("Ahm");
  typeInto(3, "2");
  typeInto(2, "3");
  ASSERT_TRUE(kaydet()->isEnabled());
  click(form_->host().closeButton(kScreen));
  form_->Open(kScreen);
  EXPECT_EQ(amount(), "0 ");
  EXPECT_FALSE(kaydet()->isEnabled());
  EXPECT_FALSE(box(2)->isEnabled()) << "no account yet";
}

TEST_F(MovementScreenTest, FocusingTheStockNameZeroesTheNumbers) {
  form_->Open(kScreen);
  pickAccount("Ahm");
  typeInto(3, "2");
  typeInto(2, "3");
  form_->host().keyboardPanel()->hide();
  toolkit::RequestFocus(box(1));
  for (int i : {2, 3, 4}) EXPECT_EQ(box(i)->text(), "0");
  EXPECT_EQ(amount(), "0");
  EXPECT_FALSE(kaydet()->isEnabled());
  EXPECT_FALSE(form_->host().keyboardPanel()->isVisible());
  EXPECT_EQ(box(1)->backColor(), toolkit::colour::kCyan);
}

TEST_F(MovementScreenTest, OnlyTheTwoSelectorsChooseTheSearch) {
  form_->Open(kScreen);
  for (int label : {2, 3, 4, 5, 6}) {
    click(w(names::Label(label)));
    EXPECT_EQ(form_->state().searchedList, ListKind::kAccounts) << label;
  }
  click(w(names::Label(kItemSelector)));
  EXPECT_EQ(form_->state().searchedList, ListKind::kStockItems);
  EXPECT_EQ(toolkit::BackColor(w(names::Label(kItemSelector))), toolkit::colour::kGreen);
  EXPECT_EQ(toolkit::BackColor(w(names::Label(kAccountSelector))), toolkit::colour::kYellow);
  EXPECT_EQ(toolkit::TextBox::focused(), form_->searchBox(kScreen));
}

TEST_F(MovementScreenTest, ALineWithoutAnItemStoresNothing) {
  form_->Open(kScreen);
  pickAccount("Ahm");
  typeInto(3, "2");
  typeInto(2, "3");
  ASSERT_FALSE(form_->host().keyboardPanel()->isHidden());
  click(kaydet());
  ASSERT_EQ(messages().size(), 1);
  EXPECT_EQ(TableReader(stokFile(), "StokHareket").set().RecordCount(), 0);
  EXPECT_EQ(box(2)->text(), "3") << "the boxes stay as typed";
  EXPECT_FALSE(form_->host().keyboardPanel()->isHidden()) << "a refused line hides nothing";
}

TEST_F(MovementScreenTest, TheSaveEditsTheItemTakenNotTheOneClickedLater) {
  form_->Open(kScreen);
  pickAccount("Ahm");
  pickStock("Şek");
  // A later tap on another entry of the stock list only moves DataStok and the grid.
  click(w(names::Label(kItemSelector)));
  form_->searchBox(kScreen)->setText("Ça");
  Q_EMIT form_->stokList().touched();
  typeInto(2, "1");
  click(kaydet());
  ASSERT_TRUE(messages().empty());
  TableReader items(stokFile(), "DataStok");
  ASSERT_TRUE(items.find("StokKod", "S2"));
  EXPECT_DOUBLE_EQ(items.set().Field(6).toDouble(), 2);
  ASSERT_TRUE(items.find("StokKod", "S1"));
  EXPECT_DOUBLE_EQ(items.set().Field(6).toDouble(), 5);
}

TEST_F(MovementScreenTest, ASaleAddsToTheTotalAsStoredNotAsTaken) {
  form_->Open(kScreen);
  pickAccount("Ahm");
  pickStock("Şek");
  typeInto(2, "1");
  // Between the take and "Kaydet" another program sells 10 of the same item.
  auto db = jet::Database::Open(stokFile().toStdString());
  ASSERT_TRUE(db.ok());
  auto table = (*db)->Read("DataStok");
  ASSERT_TRUE(table.ok());
  size_t i = 0;
  while (i < (*table)->rows.size() && (*table)->rows[i][0] != jet::Value(std::string("S2"))) ++i;
  ASSERT_LT(i, (*table)->rows.size());
  std::vector<jet::Value> row = (*table)->rows[i];
  const double soldBefore = std::holds_alternative<double>(row[6]) ? std::get<double>(row[6]) : 0;
  const double onHandBefore = std::holds_alternative<double>(row[4]) ? std::get<double>(row[4]) : 0;
  row[6] = soldBefore + 10;
  row[4] = onHandBefore - 10;
  auto other = (*db)->Begin();
  ASSERT_TRUE(other.ok());
  ASSERT_TRUE((*other)->Update("DataStok", (*table)->ids[i], row).ok());
  ASSERT_TRUE((*other)->Commit().ok());
  other->reset();

  click(kaydet());
  ASSERT_TRUE(messages().empty()) << messages().join("\n").toStdString();
  TableReader items(stokFile(), "DataStok");
  ASSERT_TRUE(items.find("StokKod", "S2"));
  EXPECT_DOUBLE_EQ(items.set().Field(6).toDouble(), soldBefore + 11);
  EXPECT_DOUBLE_EQ(items.set().Field(4).toDouble(), onHandBefore - 11);
}

TEST_F(MovementScreenTest, TwoItemsOfOneNameAreToldApart) {
  addStock(*form_, {"S4", "Şeker", 7, 9, 0.0, 0.0});
  store::RefreshDataSource(form_->host().dataStok());
  form_->Open(kScreen);
  pickAccount("Ahm");
  pickStock("Şek");  // the first "Şeker", S2
  click(w(names::Label(kItemSelector)));
  form_->searchBox(kScreen)->setText("Şek");
  screens::PickList& list = form_->stokList();
  const QModelIndex second = list.model()->index(list.selectedRow() + 1, 0);
  ASSERT_EQ(second.data().toString(), "Şeker");
  list.setCurrentIndex(second);
  Q_EMIT list.touched();
  Q_EMIT list.chosen();
  typeInto(2, "1");
  click(kaydet());
  ASSERT_TRUE(messages().empty());
  TableReader items(stokFile(), "DataStok");
  ASSERT_TRUE(items.find("StokKod", "S4"));
  EXPECT_DOUBLE_EQ(items.set().Field(6).toDouble(), 1);
  ASSERT_TRUE(items.find("StokKod", "S2"));
  EXPECT_DOUBLE_EQ(items.set().Field(6).toDouble(), 1);
}

TEST_F(MovementScreenTest, AFailedStockEditStoresNoMovementRow) {
  form_->Open(kScreen);
  pickAccount("Ahm");
  pickStock("Şek");
  typeInto(2, "4");
  {  // Someone deletes the item meanwhile: its edit cannot be stored.
    TableReader items(stokFile(), "DataStok");
    ASSERT_TRUE(items.find("StokKod", "S2"));
    items.set().Delete();
  }
  ASSERT_FALSE(form_->host().keyboardPanel()->isHidden());
  click(kaydet());
  ASSERT_EQ(messages().size(), 1);
  EXPECT_FALSE(messages()[0].isEmpty());
  EXPECT_EQ(TableReader(stokFile(), "StokHareket").set().RecordCount(), 0);
  EXPECT_EQ(box(2)->text(), "4");
  EXPECT_EQ(box(1)->text(), "Şeker");
  // A line the store refused was still tried: the keyboard went and the item selector
  // turned yellow, as for a line saved, before the message.
  EXPECT_TRUE(form_->host().keyboardPanel()->isHidden());
  EXPECT_EQ(toolkit::BackColor(w(names::Label(kItemSelector))), toolkit::colour::kYellow);
}

// Account titles and item names of up to 100 characters, as their columns hold them, fill
// the boxes whole, name the item the line sells, and are stored whole.
TEST_F(MovementScreenTest, NamesUpToTheColumnsLengthAreSoldAndStoredWhole) {
  const QString title =
      QString("Uzun Ünvanlı Ticaret ve Sanayi Limited Şirketi ").repeated(3).left(100);
  const QString name =
      QString("Çelik Vida Takımı, Paslanmaz, 6x40 mm, Yıldız Başlı; ").repeated(2).left(83);
  ASSERT_EQ(title.size(), 100);
  DataFiles files;
  files.accounts = {{T("C1"), T(title.toUtf8().constData())}};
  files.items = {StockRow({"S1", name.toUtf8().constData(), 3, 4, QVariant(), QVariant()})};
  start(files);
  enterLine("Uzun", "Çel", "2", true);
  EXPECT_TRUE(messages().empty()) << messages().join("|").toStdString();

  const auto rows = form_->folder().ReadThroughStore("DataStok.Mdb", "StokHareket");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0].toString(), title);
  EXPECT_EQ(rows[0][1].toString(), name);
  const QStringList exported = form_->folder().Export("DataStok.Mdb", "StokHareket");
  ASSERT_EQ(exported.size(), 1);
  EXPECT_TRUE(exported[0].startsWith(QString("[\"%1\",\"%2\",2,").arg(title, name)))
      << exported[0].toStdString();
  std::string why;
  if (shoptest::ShopFolder::OraclesInstalled(&why)) {
    EXPECT_EQ(form_->folder().OracleDifference("DataStok.Mdb", "StokHareket"), "");
  }
  TableReader items(stokFile(), "DataStok");
  ASSERT_TRUE(items.find("StokKod", "S1"));
  EXPECT_DOUBLE_EQ(items.set().Field(store::stok::kSatisMiktar).toDouble(), 2);
}

// The grid shows a line's time to the second; the stored time is the same, with no
// fraction of a second left over to tell the shown value from the stored one.
TEST_F(MovementScreenTest, TheSavedTimeHasNoFractionOfASecond) {
  now_ = QDateTime(QDate(2026, 3, 2), QTime(14, 5, 9, 789));
  enterLine("Ahm", "Şek", "1", true);
  const auto rows = form_->folder().ReadThroughStore("DataStok.Mdb", "StokHareket");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][store::stokhareket::kTarih].toDateTime(),
            QDateTime(QDate(2026, 3, 2), QTime(14, 5, 9)));
  const QStringList exported = form_->folder().Export("DataStok.Mdb", "StokHareket");
  ASSERT_EQ(exported.size(), 1);
  EXPECT_TRUE(exported[0].contains("\"2026-03-02T14:05:09\"")) << exported[0].toStdString();
  std::string why;
  if (shoptest::ShopFolder::OraclesInstalled(&why)) {
    EXPECT_EQ(form_->folder().OracleDifference("DataStok.Mdb", "StokHareket"), "");
  }
}

// At the design size the grid shows seven rows a fingertip high and all seven columns side by
// side: no horizontal scroll bar, also when the rows need a vertical one. A layout file (found
// whatever the letter case of its name) keeps its widths and is the one a save writes.
TEST_F(MovementScreenTest, TheGridShowsSevenTouchRowsAndEveryColumnWithoutSidewaysScrolling) {
  DataFiles files;
  files.accounts = {{T("C1"), T("Ahmet Yılmaz")}};
  files.items = {StockRow({"S2", "Şeker", 8, 9.75, 2.0, 1.0})};
  for (int i = 0; i < 10; ++i) {
    files.movements.push_back({T("Ahmet Yılmaz"), T("Şeker"), N(i + 1), N(9.75), N(8),
                               N(9.75 * (i + 1)), jet::DateTime{46083.5 + i}, N(1), T("S2")});
  }
  start(files);
  form_->Open(kScreen);
  pickStock("Şek");
  QCoreApplication::processEvents();
  ASSERT_EQ(grid()->model()->rowCount(), 10);

  const auto expectAllColumnsAndSevenRows = [&](const char* when) {
    SCOPED_TRACE(when);
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid()->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(grid()->verticalScrollBar()->isVisible()) << "ten rows do not fit";
    EXPECT_LE(grid()->rowViewportPosition(6) + grid()->rowHeight(6), grid()->viewport()->height());
    EXPECT_GE(grid()->rowHeight(0), QFontMetrics(grid()->font()).height()) << "text not cut";
    EXPECT_GE(grid()->rowHeight(0), 40);
    for (int i = 0; i < 7; ++i) {
      EXPECT_FALSE(grid()->isColumnHidden(i)) << i;
      EXPECT_GE(grid()->columnWidth(i), 60) << i;
      EXPECT_LE(grid()->columnViewportPosition(i) + grid()->columnWidth(i),
                grid()->viewport()->width())
          << i;
    }
  };
  expectAllColumnsAndSevenRows("design widths");
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(grid()->columnWidth(i), toolkit::Px(grid()->columns().column(i).width)) << i;

  const QByteArray saved =
      "2400,#TRUE#\r\n1500,#TRUE#\r\n3600,#TRUE#\r\n1500,#TRUE#\r\n1650,#TRUE#\r\n1800,#"
      "TRUE#\r\n1500,#TRUE#\r\n";
  const QString lowerCase = form_->folder().filePath("stokhargrid.dat");
  QFile f(lowerCase);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(saved);
  f.close();
  form_->Activate();
  expectAllColumnsAndSevenRows("widths of the layout file");
  const int savedPx[] = {160, 100, 240, 100, 110, 120, 100};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(grid()->columnWidth(i), savedPx[i]) << i;
  grid()->SaveGridLayout();
  EXPECT_EQ(
      QDir(form_->applicationFolder())
          .entryList({"*.dat"}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase),
      QStringList{"stokhargrid.dat"});
}

TEST_F(MovementScreenTest, AnEmptyMovementTableKeepsSatirSilDisabled) {
  form_->Open(kScreen);
  store::RefreshDataSource(form_->host().dataStokHar());
  EXPECT_FALSE(satirSil()->isEnabled());
}

// A set opened anew stands on its first row, which nobody chose: "Satır Sil" waits for a tap.
TEST_F(MovementScreenTest, ARowSavedShowsInTheWholeTableGrid) {
  enterLine("Ahm", "Şek", "1", true);
  form_->host().dataStokHar().setRecordSource(store::RecordSource::Table("StokHareket"));
  store::RefreshDataSource(form_->host().dataStokHar());
  QCoreApplication::processEvents();
  EXPECT_EQ(grid()->model()->rowCount(), 1);
  EXPECT_FALSE(satirSil()->isEnabled());
  QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                    grid()->visualRect(grid()->model()->index(0, 2)).center());
  EXPECT_TRUE(satirSil()->isEnabled());
}

TEST_F(MovementScreenTest, ActivationAppliesTheLayoutFile) {
  QFile f(form_->folder().filePath("StokHarGrid.Dat"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("3000,#TRUE#\r\n0,#FALSE#\r\n");
  f.close();
  form_->Activate();
  EXPECT_EQ(grid()->columnWidth(0), 200);
  EXPECT_TRUE(grid()->isColumnHidden(1));
  EXPECT_EQ(grid()->columns().headCharset(), 162);
}

// The search box of this screen drives the list the selectors chose; a take fills the
// screen's own boxes, and every search disables its two buttons.
TEST(MovementScreenSearch, SearchesByTargetTakesIntoItsBoxesAndDisablesItsButtons) {
  DataFiles files;
  files.accounts = {shoptest::Account("A1", "Ali")};
  files.items = {shoptest::Item("S1", T("Vida"), 1.5, 2)};
  MovementScreensDriver form(files);
  form.Open(kScreen);
  form.control("Cmd4(0)")->setEnabled(true);
  form.control("Cmd4(1)")->setEnabled(true);
  form.Type("Q");  // accounts, a miss
  EXPECT_FALSE(form.Enabled("Cmd4(0)"));
  EXPECT_FALSE(form.Enabled("Cmd4(1)"));
  EXPECT_FALSE(form.Shown("CariDBList"));
  EXPECT_TRUE(form.Shown("ExitCmd(4)"));
  form.Key("Sil");
  form.Type("A");
  EXPECT_TRUE(form.Shown("CariDBList"));
  EXPECT_FALSE(form.Shown("ExitCmd(4)"));
  ScreenDriver::DoubleClick(form.cariList(), 0);
  EXPECT_EQ(form.Text("Text4(0)"), "Ali");
  EXPECT_FALSE(form.Shown("PeronKlv"));

  form.state().searchedList = ListKind::kStockItems;
  form.Type("V");
  EXPECT_TRUE(form.Shown("StokDBList"));
  ScreenDriver::DoubleClick(form.stokList(), 0);
  EXPECT_EQ(form.Text("Text4(1)"), "Vida");
  EXPECT_EQ(form.Text("Text4(4)"), "1,5");
  EXPECT_EQ(form.Text("Text4(3)"), "2");
}

// A compact's copy renamed over DataStok.Mdb between the take and "Kaydet": the same
// records under other row ids. Nothing is stored by the old ids (no item's totals move, no
// movement row), the screen says why, and once the file is read again the sale goes to
// the item taken.
TEST_F(MovementScreenTest, ASaveAfterTheFileWasReplacedIsRefusedAndTouchesNoOtherItem) {
  form_->Open(kScreen);
  pickAccount("Ahm");
  pickStock("Şek");
  typeInto(2, "4");
  const TableRows copied = replaceStockFileAsACompactWould();

  click(kaydet());
  ASSERT_EQ(messages().size(), 1);
  EXPECT_TRUE(messages()[0].contains("DataStok.Mdb dosyası başka bir programca yeniden yazıldı"))
      << messages()[0].toStdString();
  EXPECT_EQ(TableReader(stokFile(), "StokHareket").set().RecordCount(), 0);
  EXPECT_EQ(rowsOf("DataStok"), copied.at("DataStok")) << "an item's totals changed";

  QCoreApplication::processEvents();  // the data sources read the file again
  form_->messages.clear();
  enterLine("Ahm", "Şek", "4", true);
  EXPECT_TRUE(messages().empty()) << messages().join("\n").toStdString();
  TableReader check(stokFile(), "DataStok");
  ASSERT_TRUE(check.find("StokKod", "S2"));
  EXPECT_DOUBLE_EQ(check.set().Field(6).toDouble(), 5);
  ASSERT_TRUE(check.find("StokKod", "S1"));
  EXPECT_DOUBLE_EQ(check.set().Field(6).toDouble(), 5);
  EXPECT_DOUBLE_EQ(check.set().Field(5).toDouble(), 2);
  EXPECT_EQ(TableReader(stokFile(), "StokHareket").set().RecordCount(), 1);
  auto problems = jet::CheckDatabase(stokFile().toStdString());
  ASSERT_TRUE(problems.ok());
  EXPECT_TRUE(problems->empty()) << problems->front();
}

// A barcode scanner at the sale screen: the account's code and Return take the account; with
// the item selector chosen, the item's code and Return take the item with the quantity box
// ready for the keys, and the line is saved as one entered by touch.
TEST(MovementScreenScanner, AScannedItemIsTakenWithTheQuantityBoxReady) {
  DataFiles files;
  files.accounts = {shoptest::Account("1001", "Ali Bakkal")};
  files.items = {shoptest::Item("8690001", T("Şeker 1 kg"), 28, 35)};
  MovementScreensDriver form(files);
  form.Open(kScreen);
  const auto scan = [&](const char* code) {
    QTest::keyClicks(form.searchBox(kScreen), QString::fromUtf8(code), Qt::NoModifier, 3);
    QTest::keyClick(form.searchBox(kScreen), Qt::Key_Return);
  };
  scan("1001");
  EXPECT_EQ(form.Text(names::Box(kAccountBox)), "Ali Bakkal");
  QTest::mouseClick(form.control(names::Label(kItemSelector)), Qt::LeftButton);
  scan("8690001");
  EXPECT_EQ(form.Text(names::Box(kItemBox)), "Şeker 1 kg");
  EXPECT_EQ(form.state().keyTarget, form.Box(names::Box(kQuantityBox)));
  EXPECT_TRUE(form.Shown("PeronKlv"));
  form.Type("3");
  EXPECT_EQ(form.Text(names::Box(kQuantityBox)), "3");
  qobject_cast<QPushButton*>(form.control(names::kSave))->click();
  EXPECT_TRUE(form.messages.isEmpty()) << form.messages.join("\n").toStdString();
  TableReader lines(form.applicationFolder() + "/DataStok.Mdb", "StokHareket");
  ASSERT_EQ(lines.set().RecordCount(), 1);
  EXPECT_DOUBLE_EQ(lines.set().Field("Miktar").toDouble(), 3);
  EXPECT_EQ(lines.set().Field("StokKod").toString(), "8690001");
}

}  // namespace
}  // namespace movements
