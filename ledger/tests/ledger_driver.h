// The account lines' screen worked through the real host of the screens on real data files:
// the customer list's search and take (records) and the screen (ledger) installed, with a
// clock the test sets, and short forms for its controls.
#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "jet/value.h"
#include "ledger/design_names.h"
#include "ledger/ledger_screen.h"
#include "records/records.h"
#include "screens/pick_list.h"
#include "statement_grid.h"
#include "testing/screen_driver.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace ledger {

// A moment as a Date/Time column stores it: days since 30 December 1899.
inline jet::Value StoredDate(const QDateTime& t) {
  return jet::DateTime{QDate(1899, 12, 30).daysTo(t.date()) +
                       t.time().msecsSinceStartOfDay() / 86400000.0};
}

class LedgerFixture : public ::testing::Test {
 protected:
  static constexpr screens::Screen kScreen = screens::Screen::kAccountMovements;

  void start(const shoptest::DataFiles& files) {
    form_ = std::make_unique<shoptest::ScreenDriver>(
        files, std::vector<shoptest::ScreenDriver::Installer>{
                   [](screens::ScreenHost& host) { records::InstallRecordScreens(host); },
                   [this](screens::ScreenHost& host) {
                     InstallLedgerScreen(host, [this] { return now_; });
                   }});
  }

  template <class T = QWidget>
  T* w(const QString& name) {
    T* found = form_->control<T>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }
  toolkit::TextBox* amountBox() { return w<toolkit::TextBox>(names::kAmount); }
  toolkit::TextBox* textBox() { return w<toolkit::TextBox>(names::kText); }
  QString balance() { return w<QLabel>(names::kBalance)->text().trimmed(); }
  StatementGrid* grid() { return w<StatementGrid>(names::kGrid); }
  QAbstractItemModel* rows() { return grid()->model(); }
  QString cell(int row, int column) { return rows()->index(row, column).data().toString(); }
  void click(const QString& button) { QTest::mouseClick(w(button), Qt::LeftButton); }

  // Types into the search box and takes the entry the search selected, as a double tap does.
  void takeAccount(const QString& typed) {
    form_->Type(typed);
    Q_EMIT form_->cariList().chosen();
  }
  // Touches a box and types on the on-screen keyboard.
  void typeInto(toolkit::TextBox* box, const QString& keys) {
    toolkit::RequestFocus(box);
    for (QChar k : keys) form_->Key(QString(k));
  }
  // One line, entered and stored: a collection, or a payment.
  void enterLine(const QString& amount, const QString& text, bool collection = true) {
    if (!collection) click(names::kKind);
    typeInto(amountBox(), amount);
    if (!text.isEmpty()) typeInto(textBox(), text);
    click(names::kNew);
    if (!collection) click(names::kKind);
  }
  // A tap on row `row` of the statement.
  void tapRow(int row) {
    const QRect cellRect = grid()->visualRect(rows()->index(row, 0));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellRect.center());
  }
  QString cariFile() const { return form_->folder().filePath("DataCari.Mdb"); }
  QString stokFile() const { return form_->folder().filePath("DataStok.Mdb"); }

  QDateTime now_{QDate(2026, 3, 2), QTime(10, 15, 30)};
  std::unique_ptr<shoptest::ScreenDriver> form_;
};

}  // namespace ledger
