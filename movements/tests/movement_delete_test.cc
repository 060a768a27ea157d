// "Satır Sil" and the grid's chosen row, through the real screen on real data files: the
// line just saved is the chosen row in view; only a row the user chose and sees is deleted;
// a delete takes its line back from the item's totals and quantity on hand in the same
// transaction, read back through fresh data sources and the command-line tool.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>

#include "jet/check.h"
#include "movement_driver.h"
#include "store/columns.h"

namespace movements {
namespace {

using shoptest::DataFiles;
using shoptest::L;
using shoptest::N;
using shoptest::Null;
using shoptest::T;
namespace stok = store::stok;

// Twelve earlier sales of Şeker, more than the grid shows at once, oldest first.
std::vector<shoptest::Row> EarlierSales(const char* code, int count) {
  std::vector<shoptest::Row> rows;
  for (int i = 0; i < count; ++i) {
    rows.push_back({T("Ahmet Yılmaz"), T("Şeker"), N(1), N(9.75), N(8), N(9.75),
                    jet::DateTime{45000.5 + i}, L(1), T(code)});
  }
  return rows;
}

struct Totals {
  double onHand, bought, sold;
};

class MovementDeleteTest : public MovementScreenFixture {
 protected:
  void SetUp() override {
    DataFiles files;
    files.accounts = {{T("C1"), T("Ahmet Yılmaz")}};
    files.items = {{T("S1"), T("Çay"), N(10), N(12.5), N(7), N(2), N(5)},
                   {T("S2"), T("Şeker"), N(8), N(9.75), N(10), N(2), N(12)}};
    files.movements = EarlierSales("S2", 12);
    start(files);
  }
  Totals totals(const QString& code) {
    TableReader items(stokFile(), stok::kTable);
    EXPECT_TRUE(items.find(stok::kStokKodName, code)) << code.toStdString();
    if (items.set().NoMatch()) return {};
    return {items.set().Field(stok::kAdet).toDouble(),
            items.set().Field(stok::kAlisMiktar).toDouble(),
            items.set().Field(stok::kSatisMiktar).toDouble()};
  }
  int movementCount() { return TableReader(stokFile(), "StokHareket").set().RecordCount(); }
  void tapRow(int row) {
    grid()->scrollTo(grid()->model()->index(row, 2));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                      grid()->visualRect(grid()->model()->index(row, 2)).center());
  }
  int highlightedRow() {
    const QModelIndexList rows = grid()->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
  }
};

TEST_F(MovementDeleteTest, TheLineJustSavedIsTheChosenRowInViewAndSatirSilTakesItBack) {
  struct Case {
    const char* item;
    const char* code;
    bool sale;
    const char* quantity;
    Totals after;  // of the item, once the line is saved
  } cases[] = {
      {"Şek", "S2", true, "4", {6, 2, 16}},
      {"Ça", "S1", false, "10", {17, 12, 5}},
  };
  now_ = QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    now_ = now_.addSecs(60);
    const Totals before = totals(c.code);
    const int rowsBefore = movementCount();
    enterLine("Ahm", c.item, c.quantity, c.sale);
    ASSERT_TRUE(messages().empty()) << messages().join("|").toStdString();
    const Totals saved = totals(c.code);
    EXPECT_DOUBLE_EQ(saved.onHand, c.after.onHand);
    EXPECT_DOUBLE_EQ(saved.bought, c.after.bought);
    EXPECT_DOUBLE_EQ(saved.sold, c.after.sold);

    // The saved line is the last of the item's movements: chosen, highlighted, in view.
    QCoreApplication::processEvents();
    const int last = grid()->model()->rowCount() - 1;
    EXPECT_EQ(grid()->chosenRow(), last);
    EXPECT_EQ(highlightedRow(), last);
    EXPECT_FALSE(grid()->chosenRowInView().isEmpty()) << "scrolled into view";
    EXPECT_EQ(grid()->model()->index(last, 3).data().toString(), c.quantity);
    ASSERT_TRUE(satirSil()->isEnabled());

    click(satirSil());
    EXPECT_TRUE(messages().empty()) << messages().join("|").toStdString();
    EXPECT_EQ(movementCount(), rowsBefore);
    const Totals undone = totals(c.code);
    EXPECT_DOUBLE_EQ(undone.onHand, before.onHand);
    EXPECT_DOUBLE_EQ(undone.bought, before.bought);
    EXPECT_DOUBLE_EQ(undone.sold, before.sold);
    // The next row is current now, but nobody chose it: nothing more is deleted.
    EXPECT_EQ(grid()->chosenRow(), -1);
    EXPECT_EQ(highlightedRow(), -1);
    EXPECT_FALSE(satirSil()->isEnabled());
    form_->Close();
  }
  // The tool reads the items as the fresh data sources did.
  const QStringList items = form_->folder().Export("DataStok.Mdb", "DataStok");
  ASSERT_EQ(items.size(), 2);
  EXPECT_TRUE(items[0].startsWith("[\"S1\",\"Çay\",10,12.5,7,2,5,")) << items[0].toStdString();
  EXPECT_TRUE(items[1].startsWith("[\"S2\",\"Şeker\",8,9.75,10,2,12,")) << items[1].toStdString();
  std::string why;
  if (shoptest::ShopFolder::OraclesInstalled(&why)) {
    EXPECT_EQ(form_->folder().OracleDifference("DataStok.Mdb", "DataStok"), "");
    EXPECT_EQ(form_->folder().OracleDifference("DataStok.Mdb", "StokHareket"), "");
  }
}

// The set of an item's movements opens on its oldest row, which the user never chose:
// "Satır Sil" waits for a tap, and then deletes only that row while it is in view and not
// under the keyboard.
TEST_F(MovementDeleteTest, SatirSilDeletesOnlyARowTheUserChoseAndSees) {
  form_->Open(kScreen);
  pickStock("Şek");
  QCoreApplication::processEvents();
  ASSERT_EQ(grid()->model()->rowCount(), 12);
  EXPECT_EQ(form_->host().dataStokHar().Recordset()->AbsolutePosition(), 0);
  EXPECT_EQ(highlightedRow(), -1) << "the first row is current, not chosen";
  EXPECT_FALSE(satirSil()->isEnabled());

  tapRow(1);
  EXPECT_EQ(grid()->chosenRow(), 1);
  EXPECT_EQ(highlightedRow(), 1);
  EXPECT_TRUE(satirSil()->isEnabled());

  form_->host().keyboardPanel()->show();  // it covers the grid
  EXPECT_FALSE(satirSil()->isEnabled());
  form_->host().keyboardPanel()->hide();
  EXPECT_TRUE(satirSil()->isEnabled());

  grid()->scrollToBottom();  // the chosen row scrolled out of view
  QCoreApplication::processEvents();
  EXPECT_TRUE(grid()->chosenRowInView().isEmpty());
  EXPECT_FALSE(satirSil()->isEnabled());
  satirSil()->setEnabled(true);  // even a tap that reached the button deletes nothing unseen
  click(satirSil());
  EXPECT_EQ(movementCount(), 12);
  EXPECT_FALSE(satirSil()->isEnabled());

  grid()->scrollToTop();
  QCoreApplication::processEvents();
  EXPECT_TRUE(satirSil()->isEnabled());
  click(satirSil());
  EXPECT_EQ(movementCount(), 11);
  EXPECT_DOUBLE_EQ(totals("S2").sold, 11);
  EXPECT_DOUBLE_EQ(totals("S2").onHand, 11);
}

// Another program deleted the chosen line meanwhile: the delete fails after the item's
// totals were already changed inside the transaction, so nothing of it is stored.
TEST_F(MovementDeleteTest, AFailedDeleteChangesNoTotal) {
  form_->Open(kScreen);
  pickStock("Şek");
  QCoreApplication::processEvents();
  tapRow(3);
  ASSERT_TRUE(satirSil()->isEnabled());
  {
    TableReader rows(stokFile(), "StokHareket");
    rows.set().SetAbsolutePosition(3);
    rows.set().Delete();
  }
  const Totals before = totals("S2");
  click(satirSil());
  ASSERT_EQ(messages().size(), 1);
  EXPECT_EQ(movementCount(), 11);
  const Totals after = totals("S2");
  EXPECT_DOUBLE_EQ(after.onHand, before.onHand);
  EXPECT_DOUBLE_EQ(after.sold, before.sold);
  const QStringList items = form_->folder().Export("DataStok.Mdb", "DataStok");
  ASSERT_EQ(items.size(), 2);
  EXPECT_TRUE(items[1].startsWith("[\"S2\",\"Şeker\",8,9.75,10,2,12,")) << items[1].toStdString();
}

// A finger pressed on one row and slid onto the next chooses the row it pressed: the
// highlight never strays from the row "Satır Sil" would delete.
TEST_F(MovementDeleteTest, ASlideOverTheRowsKeepsTheHighlightOnTheChosenRow) {
  form_->Open(kScreen);
  pickStock("Şek");
  QCoreApplication::processEvents();
  QWidget* rows = grid()->viewport();
  const QPoint from = grid()->visualRect(grid()->model()->index(2, 2)).center();
  const QPoint to = grid()->visualRect(grid()->model()->index(4, 2)).center();
  QTest::mousePress(rows, Qt::LeftButton, {}, from);
  QMouseEvent slide(QEvent::MouseMove, QPointF(to), rows->mapToGlobal(QPointF(to)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(rows, &slide);
  QTest::mouseRelease(rows, Qt::LeftButton, {}, to);
  EXPECT_EQ(grid()->chosenRow(), 2);
  EXPECT_EQ(highlightedRow(), 2);
  EXPECT_EQ(form_->host().dataStokHar().Recordset()->AbsolutePosition(), 2);
}

// One double tap removes one row: the second half within 500 ms deletes nothing, even on a
// row chosen in between; a tap of its own later does.
TEST_F(MovementDeleteTest, SatirSilIgnoresTheSecondHalfOfADoubleTap) {
  form_->Open(kScreen);
  pickStock("Şek");
  QCoreApplication::processEvents();
  tapRow(0);
  now_ = QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0));
  click(satirSil());
  EXPECT_EQ(movementCount(), 11);
  tapRow(0);
  now_ = now_.addMSecs(300);
  click(satirSil());  // the same finger, a moment later
  EXPECT_EQ(movementCount(), 11);
  now_ = now_.addMSecs(400);
  click(satirSil());
  EXPECT_EQ(movementCount(), 10);
  EXPECT_TRUE(messages().empty()) << messages().join("|").toStdString();
}

// A compact's copy renamed over DataStok.Mdb after a row was chosen: the same movements
// under other row ids, so the chosen row's id names another line now. "Satır Sil" deletes
// nothing by the old id (no movement, no total), and the screen says why.
TEST_F(MovementDeleteTest, SatirSilAfterACompactReplacedTheFileDeletesNothing) {
  form_->Open(kScreen);
  pickStock("Şek");
  QCoreApplication::processEvents();
  tapRow(0);
  ASSERT_TRUE(satirSil()->isEnabled());
  const TableRows copied = replaceStockFileAsACompactWould();
  click(satirSil());
  ASSERT_EQ(messages().size(), 1);
  EXPECT_TRUE(messages()[0].contains("DataStok.Mdb dosyası başka bir programca yeniden yazıldı"))
      << messages()[0].toStdString();
  EXPECT_EQ(rowsOf("StokHareket"), copied.at("StokHareket")) << "a movement was deleted";
  EXPECT_EQ(rowsOf("DataStok"), copied.at("DataStok")) << "an item's totals changed";
  auto problems = jet::CheckDatabase(stokFile().toStdString());
  ASSERT_TRUE(problems.ok());
  EXPECT_TRUE(problems->empty()) << problems->front();
}

// A row naming no item found is deleted (it is the shopkeeper's line to remove) and the
// message says that no total changed; a row whose code two items hold is not deleted, since
// which item it moved cannot be told. Nothing is half-written either way.
TEST(MovementDeleteOfUnknownItem, DeletesWithAWordOrRefusesWhenTheItemIsAmbiguous) {
  struct Case {
    const char* name;
    jet::Value code;
    bool deleted;
    const char* message;
  } cases[] = {
      {"no item holds the code", T("YOK"), true, "stok kartı bulunamadığından"},
      {"no code", Null(), true, "stok kartı bulunamadığından"},
      {"two items hold it", T("S9"), false, "birden çok stok kartı"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataFiles files;
    files.items = {{T("S9"), T("Vida"), N(1), N(2), N(5), N(5), N(0)},
                   {T("S9"), T("Somun"), N(1), N(2), N(3), N(3), N(0)}};
    files.movements = {
        {T("Ali"), T("Vida"), N(2), N(2), N(1), N(4), jet::DateTime{45000.5}, L(1), c.code}};
    MovementScreensDriver form(files);
    form.Open(screens::Screen::kStockMovements);
    form.host().keyboardPanel()->hide();  // as a take hides it: the grid shows whole
    auto* grid = form.control<MovementGrid>(names::kGrid);
    store::RefreshDataSource(form.host().dataStokHar());  // every movement: the one row
    QCoreApplication::processEvents();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 2)).center());
    auto* satirSil = form.control<QPushButton>(names::kDeleteRow);
    ASSERT_TRUE(satirSil->isEnabled());
    QTest::mouseClick(satirSil, Qt::LeftButton);
    ASSERT_EQ(form.messages.size(), 1);
    EXPECT_TRUE(form.messages[0].contains(QString::fromUtf8(c.message)))
        << form.messages[0].toStdString();
    const QString file = form.folder().filePath("DataStok.Mdb");
    EXPECT_EQ(TableReader(file, "StokHareket").set().RecordCount(), c.deleted ? 0 : 1);
    const QStringList items = form.folder().Export("DataStok.Mdb", "DataStok");
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0].startsWith("[\"S9\",\"Vida\",1,2,5,5,0,")) << items[0].toStdString();
    EXPECT_TRUE(items[1].startsWith("[\"S9\",\"Somun\",1,2,3,3,0,")) << items[1].toStdString();
  }
}

// The chosen row stands out at touch size: rows and the header a fingertip high at the
// design size, the highlight readable and set apart from the rows, in every state of the
// window; and what the grid paints uses those colours.
TEST_F(MovementDeleteTest, TheChosenRowStandsOutAtTouchSize) {
  form_->Open(kScreen);
  pickStock("Şek");
  QCoreApplication::processEvents();
  tapRow(2);
  EXPECT_GE(grid()->rowHeight(0), 40);
  EXPECT_GE(grid()->horizontalHeader()->height(), 40);
  EXPECT_GE(grid()->viewport()->height() / grid()->rowHeight(0), 7) << "seven rows in view";
  ASSERT_TRUE(grid()->verticalScrollBar()->isVisible()) << "twelve rows do not fit";
  EXPECT_GE(grid()->verticalScrollBar()->width(), 40);
  const QPalette palette = grid()->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    SCOPED_TRACE(group);
    const QColor ink = palette.color(group, QPalette::Text);
    const QColor ground = palette.color(group, QPalette::Base);
    const QColor chosenInk = palette.color(group, QPalette::HighlightedText);
    const QColor chosen = palette.color(group, QPalette::Highlight);
    EXPECT_GE(ContrastRatio(ink, ground), 4.5);
    EXPECT_GE(ContrastRatio(chosenInk, chosen), 4.5);
    EXPECT_GE(ContrastRatio(chosen, ground), 3.0) << "the chosen row is set apart";
  }
  const QImage image = grid()->viewport()->grab().toImage();
  const auto groundOf = [&](int row) {
    const QRect r = grid()->visualRect(grid()->model()->index(row, 2));
    return QColor(image.pixel(r.left() + 2, r.top() + 2));
  };
  EXPECT_EQ(groundOf(2), palette.color(QPalette::Active, QPalette::Highlight));
  EXPECT_EQ(groundOf(1), palette.color(QPalette::Active, QPalette::Base));
}

}  // namespace
}  // namespace movements
