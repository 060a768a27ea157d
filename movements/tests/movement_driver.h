// What the tests of screen 4 share: the screen driver with every screen installed, as the
// main window installs them, and a reader of one table through a fresh data source.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "jet/database.h"
#include "movement_grid.h"
#include "movement_panel.h"
#include "movements/design_names.h"

#include "movements/movements.h"
#include "records/records.h"
#include "screens/pick_list.h"
#include "store/data_source.h"
#include "store/data_sources.h"
#include "store/record_set.h"
#include "store/record_source.h"
#include "testing/screen_driver.h"
#include "toolkit/text_box.h"

namespace movements {

// The movement and count screens take their account and item from the pick lists the
// records' search drives; all are installed, as the main window installs them.
class MovementScreensDriver : public shoptest::ScreenDriver {
 public:
  explicit MovementScreensDriver(const shoptest::DataFiles& files, Clock now = {})
      : ScreenDriver(files, {records::InstallRecordScreens, [now](screens::ScreenHost& host) {
                               InstallMovementScreen(host, now);
                               InstallCountScreen(host, now);
                             }}) {}
};

// A fresh DataSource on one table of the folder's files, read as the file now holds it.
class TableReader {
 public:
  TableReader(const QString& file, const QString& table)
      : source_(QStringLiteral("check"), cache_) {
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
  store::TableCache cache_;  // its own: the table as the file holds it now
  store::DataSource source_;
};

// The contrast ratio of two colours as the accessibility guidelines define it (1 to 21).
inline double ContrastRatio(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](int v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A test of screen 4 over a driver of its own, with the steps a user takes on it.
class MovementScreenFixture : public ::testing::Test {
 protected:
  static constexpr screens::Screen kScreen = screens::Screen::kStockMovements;

  void start(const shoptest::DataFiles& files) {
    form_ = std::make_unique<MovementScreensDriver>(
        files, [this] { return now_.isValid() ? now_ : QDateTime::currentDateTime(); });
  }

  template <class T = QWidget>
  T* w(const QString& name) {
    T* found = form_->control<T>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }
  toolkit::TextBox* box(int i) { return w<toolkit::TextBox>(names::Box(i)); }
  QString amount() { return w<QLabel>(names::Label(5))->text(); }
  QPushButton* kaydet() { return w<QPushButton>(names::kSave); }
  QPushButton* satirSil() { return w<QPushButton>(names::kDeleteRow); }
  MovementGrid* grid() { return w<MovementGrid>(names::kGrid); }
  void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

  // Selector tap, typing into the search box, then a double tap on the entry found.
  void pickAccount(const QString& typed) {
    click(w(names::Label(kAccountSelector)));
    form_->searchBox(kScreen)->setText(typed);
    Q_EMIT form_->cariList().chosen();
  }
  void pickStock(const QString& typed) {
    click(w(names::Label(kItemSelector)));
    form_->searchBox(kScreen)->setText(typed);
    Q_EMIT form_->stokList().touched();
    Q_EMIT form_->stokList().chosen();
  }
  void typeInto(int i, const QString& keys) {
    toolkit::RequestFocus(box(i));
    for (QChar k : keys) form_->Key(QString(k));
  }
  // One whole line, saved: a sale when `sale`, else a purchase.
  void enterLine(const QString& account, const QString& item, const QString& quantity, bool sale) {
    form_->Open(kScreen);
    if (!sale) click(w(names::kKind));
    pickAccount(account);
    pickStock(item);
    typeInto(2, quantity);
    ASSERT_TRUE(kaydet()->isEnabled());
    click(kaydet());
  }
  QString stokFile() const { return form_->folder().filePath("DataStok.Mdb"); }
  // Renames over DataStok.Mdb a copy holding its rows in the reverse order, as a compact's
  // copy takes the name: the same records under other row ids. Returns each table's rows.
  using TableRows = std::map<std::string, std::vector<std::vector<jet::Value>>>;
  TableRows replaceStockFileAsACompactWould() {
    const std::string path = stokFile().toStdString();
    TableRows rows;
    auto db = jet::Database::Open(path);
    EXPECT_TRUE(db.ok());
    if (!db.ok()) return rows;
    auto stock = (*db)->Read("DataStok");
    auto movements = (*db)->Read("StokHareket");
    EXPECT_TRUE(stock.ok() && movements.ok());
    if (!stock.ok() || !movements.ok()) return rows;
    db->reset();
    auto copy =
        jet::Database::Create(path + ".compacting", {(*stock)->schema, (*movements)->schema});
    EXPECT_TRUE(copy.ok()) << copy.status().ToString();
    if (!copy.ok()) return rows;
    auto t = (*copy)->Begin();
    EXPECT_TRUE(t.ok());
    if (!t.ok()) return rows;
    for (const auto* table : {&*stock, &*movements}) {
      const std::string& name = (*table)->schema.name;
      for (auto row = (*table)->rows.rbegin(); row != (*table)->rows.rend(); ++row) {
        EXPECT_TRUE((*t)->Insert(name, *row).ok());
        rows[name].push_back(*row);
      }
    }
    EXPECT_TRUE((*t)->Commit().ok());
    t->reset();
    copy->reset();
    std::filesystem::rename(path + ".compacting", path);
    return rows;
  }
  // The rows of `table` as the file holds them now.
  std::vector<std::vector<jet::Value>> rowsOf(const std::string& table) {
    auto db = jet::Database::Open(stokFile().toStdString());
    EXPECT_TRUE(db.ok());
    if (!db.ok()) return {};
    auto read = (*db)->Read(table);
    EXPECT_TRUE(read.ok());
    return read.ok() ? (*read)->rows : std::vector<std::vector<jet::Value>>{};
  }
  const QStringList& messages() const { return form_->messages; }

  std::unique_ptr<shoptest::ScreenDriver> form_;
  QDateTime now_;  // the screen's clock; invalid: the system's
};

}  // namespace movements
