// The customer and stock screens: box rules, modes, the focus rule, the stock reset, saves
// read back from the data files, and the item's picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "camera/camera_window.h"
#include "record_screens_driver.h"
#include "store/columns.h"
#include "store/store_error.h"
#include "toolkit/ui.h"

namespace records {
namespace {

using screens::Screen;
using shoptest::Account;
using shoptest::DataFiles;
using shoptest::Item;
using shoptest::L;
using shoptest::N;
using shoptest::Null;
using shoptest::Row;
using shoptest::ScreenDriver;
using shoptest::T;

std::string S(const jet::Value& v) {
  return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "<not text>";
}
double D(const jet::Value& v) {
  if (std::holds_alternative<double>(v)) return std::get<double>(v);
  if (std::holds_alternative<int64_t>(v)) return static_cast<double>(std::get<int64_t>(v));
  return -999;
}
void Click(ScreenDriver& form, const char* button) { form.control<QPushButton>(button)->click(); }

TEST(NumberBoxes, KeepOnlyNumericText) {
  DataFiles files;
  RecordScreensDriver form(files);
  struct Case {
    const char* box;
    int screen;
    QString given;
    QString kept;
  };
  const std::vector<Case> cases = {
      {"Text0(3)", 0, "12a3", "123"},
      {"Text0(4)", 0, "0532 1", "0532 1"},
      {"Text0(4)", 0, "(0212) 555-12-34/5 +90", "(0212) 555-12-34/5 +90"},
      {"Text0(5)", 0, "Ali", "Ali"},
      {"Text0(4)", 0, "-3", "-3"},
      {"Text1(2)", 1, "1.234,5", "1.234,5"},
      {"Text1(3)", 1, "12,", "12,"},
      {"Text1(2)", 1, "7x", "7"},
      {"Text0(2)", 0, "Cad. 5", "Cad. 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    form.Box(c.box)->setText(c.given);
    EXPECT_EQ(form.Text(c.box), c.kept);
  }
}

TEST(CustomerScreen, LettersMovedIntoGsmDisappear) {
  RecordScreensDriver form(DataFiles{});
  form.Open(Screen::kCustomers);
  form.Type("ABC");  // a miss: new-record mode
  ASSERT_TRUE(form.Enabled("Cmd0(1)"));
  form.Touch("Text0(3)");
  EXPECT_EQ(form.Text("Text0(3)"), "");
  EXPECT_EQ(form.Text("KlvTxt(0)"), "");
  EXPECT_EQ(form.state().focusedField, 3);
  EXPECT_EQ(form.state().keyTarget, form.Box("Text0(3)"));
  // A field of index 2 or more takes the keys directly.
  form.Type("53");
  EXPECT_EQ(form.Text("Text0(3)"), "53");
}

TEST(CustomerScreen, NewRecordSaveStoresEveryBoxAndEditGoesToTheAccountShown) {
  DataFiles files;
  files.accounts = {Account("A1", "Ali"), Account("B1", "Bora")};
  RecordScreensDriver form(files);
  form.Open(Screen::kCustomers);
  // New account: type a value into the search box, then touch its box.
  form.Type("C1");
  ASSERT_TRUE(form.Enabled("Cmd0(1)"));
  form.Touch("Text0(0)");
  form.Type("CEM");  // keys for fields 0 and 1 go through the search box
  form.Touch("Text0(1)");
  EXPECT_EQ(form.Text("Text0(0)"), "C1");
  EXPECT_EQ(form.Text("Text0(1)"), "CEM");
  form.Touch("Text0(4)");
  form.Type("444");
  Click(form, "Cmd0(1)");
  EXPECT_FALSE(form.Enabled("Cmd0(1)"));
  EXPECT_FALSE(form.Enabled("Cmd0(0)"));
  auto rows = form.ReadTable("DataCari.Mdb", "DataCari");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(S(rows[2][0]), "C1");
  EXPECT_EQ(S(rows[2][1]), "CEM");
  EXPECT_EQ(S(rows[2][2]), "");  // an empty box stores an empty text
  EXPECT_EQ(S(rows[2][4]), "444");

  // Take Bora, then let a search move the data source elsewhere: "Düzelt" still edits Bora.
  form.Open(Screen::kCustomers);
  form.Type("B");
  ScreenDriver::DoubleClick(form.cariList(), ScreenDriver::Entries(form.cariList()).indexOf("B1"));
  ASSERT_EQ(form.Text("Text0(0)"), "B1");
  form.Type("A");  // a hit: the data source now stands on A1
  form.Key("Sil");
  form.Touch("Text0(5)");
  form.Type("9");
  Click(form, "Cmd0(0)");
  EXPECT_TRUE(form.messages.isEmpty()) << form.messages.join("|").toStdString();
  rows = form.ReadTable("DataCari.Mdb", "DataCari");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(S(rows[0][5]), "");
  EXPECT_EQ(S(rows[1][0]), "B1");
  EXPECT_EQ(S(rows[1][5]), "9");

  // The new account is found by the next search.
  form.Open(Screen::kCustomers);
  form.Type("CE");
  EXPECT_EQ(form.cariList().selectedText(), "CEM");
}

TEST(CustomerScreen, EditModeLeavesBoxesAndSearchTextAlone) {
  DataFiles files;
  files.accounts = {Account("A1", "Ali", "555")};
  RecordScreensDriver form(files);
  form.Open(Screen::kCustomers);
  form.Type("A");
  ScreenDriver::DoubleClick(form.cariList(), 0);
  form.Type("A");  // a hit changes neither button on this screen
  ASSERT_FALSE(form.Enabled("Cmd0(1)"));
  form.Touch("Text0(1)");
  EXPECT_EQ(form.Text("Text0(1)"), "Ali");
  EXPECT_EQ(form.Text("KlvTxt(0)"), "A");
  EXPECT_EQ(form.state().focusedField, 1);
  form.Touch("Text0(0)");  // disabled in edit mode: takes no focus
  EXPECT_EQ(form.state().focusedField, 1);
  EXPECT_EQ(form.Text("Text0(0)"), "A1");
}

TEST(StockScreen, FocusRuleMovesSearchTextInEveryMode) {
  RecordScreensDriver form(DataFiles{});
  form.Open(Screen::kStockItems);
  form.Type("ABC");
  form.Touch("Text1(3)");  // letters into the price box: removed again
  EXPECT_EQ(form.Text("Text1(3)"), "");
  EXPECT_EQ(form.Text("KlvTxt(1)"), "");
  EXPECT_EQ(form.state().keyTarget, form.searchBox(Screen::kStockItems));
  form.Type("12,5");
  form.Touch("Text1(2)");
  EXPECT_EQ(form.Text("Text1(2)"), "12,5");
  EXPECT_EQ(form.state().focusedField, 2);
}

TEST(StockScreen, SaveWritesNameCostAndPriceIntoTheRightRecord) {
  DataFiles files;
  files.items = {Item("S1", T("Vida"), 1, 2, N(5)), Item("S2", T("Somun"), 3, 4)};
  RecordScreensDriver form(files);
  form.Open(Screen::kStockItems);
  form.Type("N1");  // a miss
  form.Touch("Text1(0)");
  form.Type("Nal");
  form.Touch("Text1(1)");
  form.Type("1.234,5");
  form.Touch("Text1(2)");
  form.Type("-3");
  form.Touch("Text1(3)");
  Click(form, "Cmd1(1)");
  ASSERT_TRUE(form.messages.isEmpty()) << form.messages.join("|").toStdString();
  auto rows = form.ReadTable("DataStok.Mdb", "DataStok");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(S(rows[2][0]), "N1");
  EXPECT_EQ(S(rows[2][1]), "Nal");
  EXPECT_DOUBLE_EQ(D(rows[2][2]), 1234.5);
  EXPECT_DOUBLE_EQ(D(rows[2][3]), -3);
  EXPECT_FALSE(form.Enabled("Cmd1(1)"));

  // A hit enables "Düzelt"; it still goes to the item just stored, which the boxes show.
  form.Type("S");
  ASSERT_TRUE(form.Enabled("Cmd1(0)"));
  form.Key("Sil");
  form.Touch("Text1(3)");  // empty search box: an empty price, stored as 0
  Click(form, "Cmd1(0)");
  rows = form.ReadTable("DataStok.Mdb", "DataStok");
  EXPECT_EQ(S(rows[2][1]), "Nal");
  EXPECT_DOUBLE_EQ(D(rows[2][3]), 0);
  EXPECT_DOUBLE_EQ(D(rows[1][3]), 4);

  // Take Somun, step the data source away from it, then save: Somun changes, Vida not.
  form.Open(Screen::kStockItems);
  form.Type("SO");
  ScreenDriver::DoubleClick(form.stokList(),
                            ScreenDriver::Entries(form.stokList()).indexOf("Somun"));
  ASSERT_EQ(form.Text("Text1(1)"), "Somun");
  form.control<QPushButton>("UpCmd1(1)")->click();
  form.Touch("Text1(3)");
  Click(form, "Cmd1(0)");
  rows = form.ReadTable("DataStok.Mdb", "DataStok");
  EXPECT_DOUBLE_EQ(D(rows[1][3]), 0);
  EXPECT_EQ(S(rows[1][1]), "Somun");
  EXPECT_DOUBLE_EQ(D(rows[0][3]), 2);
  EXPECT_EQ(form.state().keyTarget, form.searchBox(Screen::kStockItems));
}

// A take shows stored numbers in plain digits, so "Düzelt" stores the very values it showed:
// an exponent ("1E-05") would be cut by the box rule to "1", and 15 digits must all show.
TEST(StockScreen, TakeThenEditStoresTheNumbersShown) {
  const struct {
    const char* name;
    double cost;
    double price;
    const char* costShown;
    const char* priceShown;
  } cases[] = {
      {"Kalem", 0.00001, 123456789012345, "0,00001", "123456789012345"},
      {"Defter", -0.00000025, 1234.5, "-0,00000025", "1234,5"},
      {"Bant", 1e-20, 99999999999999.9, "0,00000000000000000001", "99999999999999,9"},
  };
  RecordScreensDriver form;
  {  // the items are written as the program writes them, through the store
    const std::shared_ptr<store::RecordSet> set = form.host().dataStok().Recordset();
    ASSERT_TRUE(set);
    int code = 0;
    for (const auto& c : cases) {
      set->AddNew();
      set->SetField(store::stok::kStokKod, QStringLiteral("S%1").arg(code++));
      set->SetField(store::stok::kStokAd, QString::fromUtf8(c.name));
      set->SetField(store::stok::kMaliyet, c.cost);
      set->SetField(store::stok::kFiyat, c.price);
      set->Update();
    }
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    form.Open(Screen::kStockItems);
    form.Type(QString::fromUtf8(c.name).left(2).toUpper());
    const int entry = ScreenDriver::Entries(form.stokList()).indexOf(QString::fromUtf8(c.name));
    ASSERT_GE(entry, 0);
    ScreenDriver::DoubleClick(form.stokList(), entry);
    EXPECT_EQ(form.Text("Text1(2)"), QString::fromUtf8(c.costShown));
    EXPECT_EQ(form.Text("Text1(3)"), QString::fromUtf8(c.priceShown));
    Click(form, "Cmd1(0)");
    ASSERT_TRUE(form.messages.isEmpty()) << form.messages.join("|").toStdString();
    bool found = false;
    for (const shoptest::Row& row : form.ReadTable("DataStok.Mdb", "DataStok")) {
      if (S(row[0]) != "S" + std::to_string(i)) continue;
      found = true;
      EXPECT_EQ(D(row[2]), c.cost);
      EXPECT_EQ(D(row[3]), c.price);
    }
    EXPECT_TRUE(found);
  }
}

TEST(StockScreen, EditWithNothingShownSaysSoAndChangesNothing) {
  DataFiles files;
  files.items = {Item("S1", T("Vida"), 1, 2)};
  RecordScreensDriver form(files);
  form.Open(Screen::kStockItems);
  form.Type("V");  // a hit enables "Düzelt" before any take
  ASSERT_TRUE(form.Enabled("Cmd1(0)"));
  Click(form, "Cmd1(0)");
  Click(form, "ResimCmd(0)");
  ASSERT_EQ(form.messages.size(), 2);
  const auto rows = form.ReadTable("DataStok.Mdb", "DataStok");
  EXPECT_DOUBLE_EQ(D(rows[0][3]), 2);
  EXPECT_EQ(form.Text("KlvTxt(1)"), "V");
}

TEST(StockScreen, TouchingTheNameBoxWithEmptySearchResetsTheScreen) {
  DataFiles files;
  files.items = {Item("S1", T("Vida"), 1, 2, N(5))};
  RecordScreensDriver form(files);
  form.Open(Screen::kStockItems);
  form.Type("V");
  ScreenDriver::DoubleClick(form.stokList(), 0);
  ASSERT_EQ(form.Text("Text1(1)"), "Vida");
  ASSERT_EQ(form.control<QLabel>("Label1(5)")->text(), "5 ");
  form.Touch("Text1(1)");
  for (const char* box : {"Text1(0)", "Text1(1)", "Text1(2)", "Text1(3)", "Cursortxt", "KlvTxt(1)"})
    EXPECT_EQ(form.Text(box), "") << box;
  EXPECT_EQ(form.control<QLabel>("Label1(5)")->text(), "0 ");
  EXPECT_EQ(form.state().keyTarget, form.searchBox(Screen::kStockItems));
  EXPECT_EQ(form.Box("KlvTxt(1)")->backColor(), toolkit::colour::kCyan);
  // The reset forgot the item: "Düzelt" now says so instead of blanking it.
  Click(form, "Cmd1(0)");
  EXPECT_EQ(form.messages.size(), 1);

  // A take right after the reset fills every box, the code included.
  form.Type("V");
  ScreenDriver::DoubleClick(form.stokList(), 0);
  EXPECT_EQ(form.Text("Text1(0)"), "S1");
  EXPECT_EQ(form.Text("Text1(1)"), "Vida");
  EXPECT_EQ(form.Text("Text1(2)"), "1");
  EXPECT_FALSE(form.Enabled("Text1(0)"));
}

TEST(StockScreen, PictureShownFromBitmapNamedJpgAndRemovedKeepingTheFile) {
  DataFiles files;
  files.items = {Item("S1", T("Vida"), 0, 0, Null(), L(3)),
                 Item("S2", T("Çivi"), 0, 0, Null(), L(4))};
  RecordScreensDriver form(files);
  QImage image(40, 30, QImage::Format_RGB888);
  image.fill(Qt::red);
  const QString file = QDir(form.applicationFolder()).filePath("Resim3.Jpg");
  ASSERT_TRUE(image.save(file, "BMP"));
  form.Open(Screen::kStockItems);
  form.Type("V");
  ScreenDriver::DoubleClick(form.stokList(),
                            ScreenDriver::Entries(form.stokList()).indexOf("Vida"));
  auto* picture = form.control<QLabel>("Picture1");
  ASSERT_FALSE(picture->pixmap().isNull());
  EXPECT_EQ(picture->size(), QSize(40, 30));
  EXPECT_TRUE(form.Shown("Picture1"));

  Click(form, "ResimCmd(0)");
  EXPECT_TRUE(picture->pixmap().isNull());
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(D(form.ReadTable("DataStok.Mdb", "DataStok")[0][7]), 0);

  // An item whose picture file is missing shows an empty box, without a message.
  form.Touch("Text1(1)");  // start over
  form.Type("Ç");
  ScreenDriver::DoubleClick(form.stokList(), 0);
  EXPECT_EQ(form.Text("Text1(1)"), "Çivi");
  EXPECT_TRUE(picture->pixmap().isNull());
  EXPECT_TRUE(form.messages.isEmpty());
}

TEST(StockScreen, ClosingForgetsTheItemAndQuantity) {
  DataFiles files;
  files.items = {Item("S1", T("Vida"), 1, 2, N(2.5))};
  RecordScreensDriver form(files);
  form.Open(Screen::kStockItems);
  form.Type("V");
  ScreenDriver::DoubleClick(form.stokList(), 0);
  EXPECT_EQ(form.control<QLabel>("Label1(5)")->text(), "2,5 ");
  Click(form, "ExitCmd(1)");
  EXPECT_EQ(form.control<QLabel>("Label1(5)")->text(), "0 ");
  EXPECT_FALSE(form.Enabled("Cmd1(0)"));
}

}  // namespace
}  // namespace records

namespace records {
namespace {

using shoptest::ScreenDriver;

camera::PictureTarget* StockPictureTarget(ScreenDriver& form) {
  for (QObject* child : form.window()->findChildren<QObject*>(Qt::FindDirectChildrenOnly))
    if (auto* target = dynamic_cast<camera::PictureTarget*>(child)) return target;
  return nullptr;
}

// The camera stores its picture number into the item the screen shows, whatever record a
// later step made current.
TEST(StockScreen, CameraPictureGoesToTheItemShown) {
  DataFiles files;
  files.items = {Item("S1", T("Vida")), Item("S2", T("Somun"), 0, 0, Null(), L(2))};
  RecordScreensDriver form(files);
  camera::PictureTarget* target = StockPictureTarget(form);
  ASSERT_NE(target, nullptr);
  form.Open(Screen::kStockItems);
  EXPECT_FALSE(target->hasItem());
  form.Type("V");
  ScreenDriver::DoubleClick(form.stokList(),
                            ScreenDriver::Entries(form.stokList()).indexOf("Vida"));
  form.control<QPushButton>("UpCmd1(0)")->click();  // Somun is current now
  ASSERT_TRUE(target->hasItem());
  EXPECT_EQ(target->storePictureNumber(5), std::nullopt);
  QImage image(20, 10, QImage::Format_RGB888);
  image.fill(Qt::blue);
  target->showPicture(5, image);
  const auto rows = form.ReadTable("DataStok.Mdb", "DataStok");
  EXPECT_EQ(D(rows[0][7]), 5);
  EXPECT_EQ(D(rows[1][7]), 2);
  EXPECT_EQ(form.control<QLabel>("Picture1")->pixmap().size(), QSize(20, 10));

  form.Touch("Text1(1)");  // start over: no item shown
  EXPECT_FALSE(target->hasItem());
  EXPECT_TRUE(target->storePictureNumber(6).has_value()) << "no item: refused with a message";
}

}  // namespace
}  // namespace records
