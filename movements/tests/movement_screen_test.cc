// Screen 4 through its real widgets on real data files: picking an account and an item,
// typing numbers, saving sales and purchases, deleting rows, and what the grid shows.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "grid_columns.h"
#include "movement_grid.h"
#include "number_text.h"
#include "store/data_sources.h"
#include "test_form.h"
#include "toolkit/ui.h"

namespace movements {
namespace {

using testing::TestForm;

struct Stock {
  const char* code;
  const char* name;
  double cost, price;
  QVariant bought, sold;  // null: no value
};

// A fresh DataSource on one table of the folder's files, read as the file now holds it.
class TableReader {
 public:
  TableReader(const QString& file, const QString& table) : source_(QStringLiteral("check")) {
    source_.setDatabaseName(file);
    source_.setRecordSource(store::RecordSource::Table(table));
    store::RefreshDataSource(source_);
  }
  store::RecordSet& set() { return *source_.Recordset(); }
  bool find(const QString& column, const QString& value) {
    set().FindFirst(store::Criterion::Equals(column, value));
    return !set().NoMatch();
  }

 private:
  store::DataSource source_;
};

class MovementScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    toolkit::SetMessageHook([this](const QString& text) { messages_.push_back(text); });
    {
      TestForm seed(dir_.path());
      addAccount(seed, "C1", "Ahmet Yılmaz");
      addAccount(seed, "C2", "Bakkal Mehmet");
      addStock(seed, {"S1", "Çay", 10, 12.5, 2.0, 5.0});
      addStock(seed, {"S2", "Şeker", 8, 9.75, 2.0, 1.0});
      addStock(seed, {"S3", "Un", 4, 5, QVariant(), QVariant()});
    }
    form_ = std::make_unique<TestForm>(dir_.path());
  }
  void TearDown() override { toolkit::SetMessageHook({}); }

  static void addAccount(TestForm& f, const char* code, const char* title) {
    auto set = f.dataCari().Recordset();
    set->AddNew();
    set->SetField(0, QString::fromUtf8(code));
    set->SetField(1, QString::fromUtf8(title));
    set->Update();
  }
  static void addStock(TestForm& f, const Stock& s) {
    auto set = f.dataStok().Recordset();
    set->AddNew();
    set->SetField(0, QString::fromUtf8(s.code));
    set->SetField(1, QString::fromUtf8(s.name));
    set->SetField(2, s.cost);
    set->SetField(3, s.price);
    set->SetField(5, s.bought);
    set->SetField(6, s.sold);
    set->Update();
  }

  template <class T = QWidget>
  T* w(const char* name) {
    T* found = form_->control<T>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  toolkit::TextBox* box(int i) { return w<toolkit::TextBox>(qPrintable(QStringLiteral("Text4(%1)").arg(i))); }
  QString amount() { return w<QLabel>("Label4(5)")->text(); }
  QPushButton* kaydet() { return w<QPushButton>("Cmd4(1)"); }
  QPushButton* satirSil() { return w<QPushButton>("Cmd4(0)"); }
  MovementGrid* grid() { return w<MovementGrid>("StokHarGrid"); }
  void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

  // Selector tap, typing into the search box, then a double tap on the entry found.
  void pickAccount(const QString& typed) {
    click(w("Label4(0)"));
    form_->searchBox(4)->setText(typed);
    Q_EMIT form_->cariList().DblClick();
  }
  void pickStock(const QString& typed) {
    click(w("Label4(1)"));
    form_->searchBox(4)->setText(typed);
    Q_EMIT form_->stokList().Click();
    Q_EMIT form_->stokList().DblClick();
  }
  void typeInto(int i, const QString& keys) {
    toolkit::RequestFocus(box(i));
    for (QChar k : keys) form_->tapKey(QString(k));
  }
  // One whole line, saved: the Overview's sale when `sale`, else a purchase.
  void enterLine(const QString& account, const QString& item, const QString& quantity,
                 bool sale) {
    form_->openScreen(4);
    if (!sale) click(w("cmd41"));
    pickAccount(account);
    pickStock(item);
    typeInto(2, quantity);
    ASSERT_TRUE(kaydet()->isEnabled());
    click(kaydet());
  }
  QString stokFile() const { return dir_.filePath("DataStok.Mdb"); }

  QTemporaryDir dir_;
  std::vector<QString> messages_;
  std::unique_ptr<TestForm> form_;
};

TEST_F(MovementScreenTest, ASaleFromEntryToEnd) {
  form_->openScreen(4);
  EXPECT_EQ(form_->state().KeyTarget, form_->searchBox(4));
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

  EXPECT_TRUE(messages_.empty()) << messages_.front().toStdString();
  // The number box last focused turns each cleared number box into "0".
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(box(i)->text().isEmpty() || box(i)->text() == "0") << i;
  EXPECT_EQ(ReadNumber(amount()), 0.0);
  EXPECT_FALSE(kaydet()->isEnabled());
  EXPECT_EQ(toolkit::TextBox::focused(), form_->searchBox(4));
  EXPECT_EQ(toolkit::BackColor(w("Label4(1)")), toolkit::colour::kYellow);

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
  EXPECT_DOUBLE_EQ(items.set().Field(4).toDouble(), 3);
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
      {"Çay", false, "10", 12, 5, 7, 0},  // purchase of 10 on 2/5
      {"Şeker", true, "4", 2, 5, 3, 1},   // sale of 4 on 2/1: 3, not -3
      {"Un", true, "3", 0, 3, 3, 1},      // no totals yet: they count as 0
  };
  int saved = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    enterLine("Bak", QString::fromUtf8(c.item), c.quantity, c.sale);
    ++saved;
    EXPECT_TRUE(messages_.empty());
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
    form_->closeScreen();
    EXPECT_EQ(w<QPushButton>("cmd41")->text(), "Satış");
  }
}

TEST_F(MovementScreenTest, NumberBoxesFormatAsTheyAreTyped) {
  form_->openScreen(4);
  pickAccount("Ahm");
  struct Step {
    const char* key;  // an on-screen key, or "Sil"
    const char* shown;
  } steps[] = {
      {"1", "1"},  {"2", "12"}, {"3", "123"},  {"4", "1.234"}, {"Sil", "123"}, {"Sil", "12"},
      {",", "12,"}, {"5", "12,5"}, {"6", "12,56"}, {"7", "12,57"},
  };
  toolkit::RequestFocus(box(2));
  for (const Step& s : steps) {
    form_->tapKey(QString::fromUtf8(s.key));
    EXPECT_EQ(box(2)->text(), QString::fromUtf8(s.shown)) << "after " << s.key;
  }
}

TEST_F(MovementScreenTest, LettersGoAndAnEmptyBoxBecomesASelectedZero) {
  form_->openScreen(4);
  pickAccount("Ahm");
  typeInto(2, "12");
  QTest::keyClicks(box(2), "a");  // the physical keyboard
  EXPECT_EQ(box(2)->text(), "12");
  form_->tapKey("Sil");
  form_->tapKey("Sil");
  EXPECT_EQ(box(2)->text(), "0");
  box(2)->setText("5");
  box(2)->setText("");
  EXPECT_EQ(box(2)->text(), "0");
  EXPECT_EQ(box(2)->selectedText(), "0");
  EXPECT_EQ(box(2)->cursorPosition(), 0);
  form_->tapKey("5");
  EXPECT_EQ(box(2)->text(), "5");
}

TEST_F(MovementScreenTest, TheAmountDrivesKaydet) {
  form_->openScreen(4);
  EXPECT_EQ(amount(), "0 ");
  pickAccount("Ahm");
  typeInto(3, "12,5");
  typeInto(2, "3");
  EXPECT_EQ(amount(), "37,50");
  EXPECT_TRUE(kaydet()->isEnabled());
  form_->tapKey("Sil");
  EXPECT_EQ(box(2)->text(), "0");
  EXPECT_EQ(amount(), "0,00");
  EXPECT_FALSE(kaydet()->isEnabled());
  EXPECT_EQ(form_->state().SearchTarget, 2.0f) << "the box changed last";
}

TEST_F(MovementScreenTest, OpeningTheScreenResetsAStaleAmount) {
  form_->openScreen(4);
  pickAccount("Ahm");
  typeInto(3, "2");
  typeInto(2, "3");
  ASSERT_TRUE(kaydet()->isEnabled());
  click(form_->closeButton(4));
  form_->openScreen(4);
  EXPECT_EQ(amount(), "0 ");
  EXPECT_FALSE(kaydet()->isEnabled());
  EXPECT_FALSE(box(2)->isEnabled()) << "no account yet";
}

TEST_F(MovementScreenTest, FocusingTheStockNameZeroesTheNumbers) {
  form_->openScreen(4);
  pickAccount("Ahm");
  typeInto(3, "2");
  typeInto(2, "3");
  form_->keyboardPanel()->hide();
  toolkit::RequestFocus(box(1));
  for (int i : {2, 3, 4}) EXPECT_EQ(box(i)->text(), "0");
  EXPECT_EQ(amount(), "0");
  EXPECT_FALSE(kaydet()->isEnabled());
  EXPECT_FALSE(form_->keyboardPanel()->isVisible());
  EXPECT_EQ(box(1)->backColor(), toolkit::colour::kCyan);
}

TEST_F(MovementScreenTest, OnlyTheTwoSelectorsChooseTheSearch) {
  form_->openScreen(4);
  for (const char* label : {"Label4(2)", "Label4(3)", "Label4(4)", "Label4(5)", "Label4(6)"}) {
    click(w(label));
    EXPECT_EQ(form_->state().SearchTarget, 0.0f) << label;
  }
  click(w("Label4(1)"));
  EXPECT_EQ(form_->state().SearchTarget, 1.0f);
  EXPECT_EQ(toolkit::BackColor(w("Label4(1)")), toolkit::colour::kGreen);
  EXPECT_EQ(toolkit::BackColor(w("Label4(0)")), toolkit::colour::kYellow);
  EXPECT_EQ(toolkit::TextBox::focused(), form_->searchBox(4));
}

TEST_F(MovementScreenTest, ALineWithoutAnItemStoresNothing) {
  form_->openScreen(4);
  pickAccount("Ahm");
  typeInto(3, "2");
  typeInto(2, "3");
  click(kaydet());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(TableReader(stokFile(), "StokHareket").set().RecordCount(), 0);
  EXPECT_EQ(box(2)->text(), "3") << "the boxes stay as typed";
}

TEST_F(MovementScreenTest, TheSaveEditsTheItemTakenNotTheOneClickedLater) {
  form_->openScreen(4);
  pickAccount("Ahm");
  pickStock("Şek");
  // A later tap on another entry of the stock list only moves DataStok and the grid.
  click(w("Label4(1)"));
  form_->searchBox(4)->setText("Ça");
  Q_EMIT form_->stokList().Click();
  typeInto(2, "1");
  click(kaydet());
  ASSERT_TRUE(messages_.empty());
  TableReader items(stokFile(), "DataStok");
  ASSERT_TRUE(items.find("StokKod", "S2"));
  EXPECT_DOUBLE_EQ(items.set().Field(6).toDouble(), 2);
  ASSERT_TRUE(items.find("StokKod", "S1"));
  EXPECT_DOUBLE_EQ(items.set().Field(6).toDouble(), 5);
}

TEST_F(MovementScreenTest, TwoItemsOfOneNameAreToldApart) {
  addStock(*form_, {"S4", "Şeker", 7, 9, 0.0, 0.0});
  store::RefreshDataSource(form_->dataStok());
  form_->openScreen(4);
  pickAccount("Ahm");
  pickStock("Şek");  // the first "Şeker", S2
  click(w("Label4(1)"));
  form_->searchBox(4)->setText("Şek");
  screens::PickList& list = form_->stokList();
  const QModelIndex second = list.model()->index(list.SelectedRow() + 1, 0);
  ASSERT_EQ(second.data().toString(), "Şeker");
  list.setCurrentIndex(second);
  Q_EMIT list.Click();
  Q_EMIT list.DblClick();
  typeInto(2, "1");
  click(kaydet());
  ASSERT_TRUE(messages_.empty());
  TableReader items(stokFile(), "DataStok");
  ASSERT_TRUE(items.find("StokKod", "S4"));
  EXPECT_DOUBLE_EQ(items.set().Field(6).toDouble(), 1);
  ASSERT_TRUE(items.find("StokKod", "S2"));
  EXPECT_DOUBLE_EQ(items.set().Field(6).toDouble(), 1);
}

TEST_F(MovementScreenTest, AFailedStockEditStoresNoMovementRow) {
  form_->openScreen(4);
  pickAccount("Ahm");
  pickStock("Şek");
  typeInto(2, "4");
  {  // Someone deletes the item meanwhile: its edit cannot be stored.
    TableReader items(stokFile(), "DataStok");
    ASSERT_TRUE(items.find("StokKod", "S2"));
    items.set().Delete();
  }
  click(kaydet());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_FALSE(messages_[0].isEmpty());
  EXPECT_EQ(TableReader(stokFile(), "StokHareket").set().RecordCount(), 0);
  EXPECT_EQ(box(2)->text(), "4");
  EXPECT_EQ(box(1)->text(), "Şeker");
}

TEST_F(MovementScreenTest, SatirSilDeletesTheTappedRowAndLeavesTotals) {
  enterLine("Ahm", "Şek", "1", true);
  enterLine("Ahm", "Şek", "2", true);
  form_->openScreen(4);
  pickStock("Şek");  // the grid lists the item's two movements
  QCoreApplication::processEvents();
  ASSERT_EQ(grid()->model()->rowCount(), 2);
  EXPECT_EQ(grid()->model()->index(0, 1).data().toString(), "S2");
  EXPECT_EQ(grid()->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
  const QRect second = grid()->visualRect(grid()->model()->index(1, 2));
  QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(form_->dataStokHar().Recordset()->AbsolutePosition(), 1);
  ASSERT_TRUE(satirSil()->isEnabled());
  click(satirSil());
  EXPECT_TRUE(messages_.empty());
  // The row last in the order is gone; the set stands after its end, with no current row.
  EXPECT_TRUE(form_->dataStokHar().Recordset()->EOF());
  click(satirSil());  // nothing to delete: nothing happens
  EXPECT_TRUE(messages_.empty());
  TableReader rows(stokFile(), "StokHareket");
  ASSERT_EQ(rows.set().RecordCount(), 1);
  rows.set().MoveFirst();
  EXPECT_DOUBLE_EQ(rows.set().Field(2).toDouble(), 1);
  TableReader items(stokFile(), "DataStok");
  ASSERT_TRUE(items.find("StokKod", "S2"));
  EXPECT_DOUBLE_EQ(items.set().Field(6).toDouble(), 4) << "totals unchanged by a delete";
}

TEST_F(MovementScreenTest, AnEmptyMovementTableKeepsSatirSilDisabled) {
  form_->openScreen(4);
  store::RefreshDataSource(form_->dataStokHar());
  EXPECT_FALSE(satirSil()->isEnabled());
}

TEST_F(MovementScreenTest, ARowSavedShowsInTheWholeTableGrid) {
  enterLine("Ahm", "Şek", "1", true);
  store::RefreshDataSource(form_->dataStokHar());
  form_->dataStokHar().setRecordSource(store::RecordSource::Table("StokHareket"));
  store::RefreshDataSource(form_->dataStokHar());
  EXPECT_EQ(grid()->model()->rowCount(), 1);
  EXPECT_TRUE(satirSil()->isEnabled());
}

TEST_F(MovementScreenTest, ActivationAppliesTheLayoutFile) {
  QFile f(dir_.filePath("StokHarGrid.Dat"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("3000,#TRUE#\r\n0,#FALSE#\r\n");
  f.close();
  form_->activate();
  EXPECT_EQ(grid()->columnWidth(0), 200);
  EXPECT_TRUE(grid()->isColumnHidden(1));
  EXPECT_EQ(grid()->columns().headCharset(), 162);
}

}  // namespace
}  // namespace movements
