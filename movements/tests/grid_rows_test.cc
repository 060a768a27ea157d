// The grid's rows over DataStokHar on a real data file: rows added, changed, deleted or
// rolled back through the set reach the view one by one, without starting it over, and the
// grid shows the set's rows with the chosen row highlighted while it stays the current
// record; over 100,000 rows every row is one drag of the scroll bar away, and a new set, a
// jump to the end and a saved row cost only the rows in view, in the view and in the set
// under it, which decodes the rows near them and not the rows before them.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QMap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>

#include "counting_database.h"
#include "movement_grid.h"
#include "store/columns.h"
#include "store/data_source.h"
#include "store/database_opener.h"
#include "store/record_set.h"
#include "store/record_source.h"
#include "testing/shop_folder.h"

namespace movements {
namespace {

using shoptest::L;
using shoptest::N;
using shoptest::T;
namespace col = store::stokhareket;

constexpr int kStokKodColumn = 1;  // the grid's second column

QString Code(int i) { return QStringLiteral("K%1").arg(i, 6, 10, QLatin1Char('0')); }

std::vector<shoptest::Row> Movements(int count) {
  std::vector<shoptest::Row> rows;
  rows.reserve(count);
  for (int i = 0; i < count; ++i) {
    const QByteArray code = Code(i).toUtf8();
    rows.push_back({T("Ahmet"), T("Çay"), N(i), N(2), N(1), N(2.0 * i), shoptest::Null(), L(1),
                    T(code.constData())});
  }
  return rows;
}

// The engine as the store reaches it, counting the rows it decodes.
using RowsDecoded = jet::testing::CountingDatabase;

// Notes every row the view reads to paint a cell or to measure it (each costs the model's
// data() calls for that cell), and the last StokKod text painted in each row.
class RowsAsked : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    note(index);
    if (index.column() == kStokKodColumn) {
      painted_[index.row()] = index.data().toString();
      highlighted_[index.row()] = option.state.testFlag(QStyle::State_Selected);
    }
    QStyledItemDelegate::paint(painter, option, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    note(index);
    return QStyledItemDelegate::sizeHint(option, index);
  }
  void clear() {
    first_ = last_ = -1;
    painted_.clear();
    highlighted_.clear();
  }
  int first() const { return first_; }
  int last() const { return last_; }
  QString painted(int row) const { return painted_.value(row, QStringLiteral("(not painted)")); }
  bool paintedHighlighted(int row) const { return highlighted_.value(row, false); }

 private:
  void note(const QModelIndex& index) const {
    first_ = first_ < 0 ? index.row() : std::min(first_, index.row());
    last_ = std::max(last_, index.row());
  }
  mutable int first_ = -1, last_ = -1;
  mutable QMap<int, QString> painted_;
  mutable QMap<int, bool> highlighted_;
};

// A grid of the design width, twice the design height (every row of a small set in view),
// over every movement of a shop folder holding `count` of them.
class GridRowsTest : public ::testing::Test {
 protected:
  // From now on the data source reaches its files through RowsDecoded, one per file as the
  // engine's handles are.
  void countRowsDecoded() {
    cache_.SetOpener([this](const QString& path) -> jet::Result<std::shared_ptr<jet::Database>> {
      auto& counted = counted_[path];
      if (!counted) {
        auto real = jet::Database::Open(path.toStdString());
        if (!real.ok()) return real.status();
        counted = std::make_shared<RowsDecoded>(*real);
      }
      return std::shared_ptr<jet::Database>(counted);
    });
  }
  int64_t rowsDecoded() const {
    int64_t rows = 0;
    for (const auto& [path, db] : counted_) rows += db->RowsDecoded();
    return rows;
  }
  void open(int count) {
    shoptest::DataFiles files;
    files.movements = Movements(count);
    folder_ = std::make_unique<shoptest::ShopFolder>(files);
    source_.setDatabaseName(folder_->filePath("DataStok.Mdb"));
    source_.setRecordSource(store::RecordSource::Table(col::kTable));
    source_.Refresh();
    window_.resize(1100, 400);
    grid_ = new MovementGrid(source_, folder_->path(), &window_);
    grid_->setGeometry(16, 16, 987, 242);
    grid_->setItemDelegate(&asked_);
    asked_.clear();
    grid_->show();
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }
  store::RecordSet& set() { return *source_.Recordset(); }
  // The StokKod column as the grid painted it, joined by " | ", once the paint shows
  // `expected` (the window paints a moment after a change) or a second has passed.
  std::string shownCodes(const QStringList& expected) const {
    QString shown;
    (void)QTest::qWaitFor(  // the caller compares what was painted
        [&] {
          QStringList codes;
          for (int r = 0; r < grid_->model()->rowCount(); ++r) codes << asked_.painted(r);
          shown = codes.join(QStringLiteral(" | "));
          return codes == expected;
        },
        1000);
    return shown.toStdString();
  }
  int selectedRow() const {
    const QModelIndexList rows = grid_->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
  }
  // Does `step` with the window catching up and the grid painted after it: every row read
  // meanwhile must be in view, as a grid of fixed-height rows reads no other.
  void readsOnlyRowsInView(const std::function<void()>& step) {
    asked_.clear();
    const int64_t decodedBefore = rowsDecoded();
    step();
    QCoreApplication::processEvents();
    grid_->viewport()->repaint();
    const int inView = grid_->viewport()->height() / grid_->rowHeight(0) + 1;
    const int top = grid_->rowAt(0);
    ASSERT_GE(asked_.last(), 0) << "nothing was painted";
    EXPECT_GE(asked_.first(), top) << "rows above the view were read";
    EXPECT_LE(asked_.last(), top + inView) << "rows below the view were read";
    // The set under the grid reads the rows in view with a few neighbours (a block of them
    // read by id), never the rows before them.
    EXPECT_LE(rowsDecoded() - decodedBefore, kNearRows) << "the set decoded rows out of view";
  }
  static constexpr int64_t kNearRows = 100;

  std::unique_ptr<shoptest::ShopFolder> folder_;
  store::TableCache cache_;
  store::DataSource source_{QStringLiteral("DataStokHar"), cache_};
  RowsAsked asked_;
  std::map<QString, std::shared_ptr<RowsDecoded>> counted_;
  QWidget window_;
  MovementGrid* grid_ = nullptr;
};

void AddRow(store::RecordSet& set, const QString& code) {
  set.AddNew();
  set.SetField(col::kStokAd, QStringLiteral("Şeker"));
  set.SetField(col::kStokKod, code);
  set.Update();
}

TEST_F(GridRowsTest, RowsSavedThroughTheSetReachTheGridWithoutAReset) {
  struct Case {
    const char* name;
    int current;  // the set's current row, chosen, highlighted and painted before the change
    std::function<void(store::DataSource&)> change;
    QStringList shown;  // the StokKod column, top to bottom
    int resets;
    int chosenAfter;  // the row still highlighted, -1 when the choice ended
  };
  const QStringList before = {Code(0), Code(1), Code(2), Code(3)};
  const Case cases[] = {
      {"a row added shows at the end, the current one stays",
       1,
       [](store::DataSource& s) { AddRow(*s.Recordset(), "YENİ"); },
       {Code(0), Code(1), Code(2), Code(3), "YENİ"},
       0,
       1},
      {"the current row deleted, then the next one current",
       1,
       [](store::DataSource& s) {
         s.Recordset()->Delete();
         s.Recordset()->MoveNext();
       },
       {Code(0), Code(2), Code(3)},
       0,
       -1},
      {"the first row deleted, then the next one current",
       0,
       [](store::DataSource& s) {
         s.Recordset()->Delete();
         s.Recordset()->MoveNext();
       },
       {Code(1), Code(2), Code(3)},
       0,
       -1},
      {"the last row deleted, then the one before current",
       3,
       [](store::DataSource& s) {
         s.Recordset()->Delete();
         s.Recordset()->MovePrevious();
       },
       {Code(0), Code(1), Code(2)},
       0,
       -1},
      {"a row changed in place",
       2,
       [](store::DataSource& s) {
         s.Recordset()->Edit();
         s.Recordset()->SetField(col::kStokKod, QStringLiteral("DEĞİŞTİ"));
         s.Recordset()->Update();
       },
       {Code(0), Code(1), "DEĞİŞTİ", Code(3)},
       0,
       2},
      {"a change and an add rolled back together, as a failed save", 2,
       [](store::DataSource& s) {
         store::TransactionScope scope({s.Recordset().get()});
         s.Recordset()->Edit();
         s.Recordset()->SetField(col::kStokKod, QStringLiteral("GERİ"));
         s.Recordset()->Update();
         AddRow(*s.Recordset(), "GERİ");
         scope.Rollback();
       },
       before, 0, 2},
      {"a refresh starts over",
       2,
       [](store::DataSource& s) {
         AddRow(*s.Recordset(), "YENİ");
         s.Refresh();
       },
       {Code(0), Code(1), Code(2), Code(3), "YENİ"},
       1,
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(4);
    set().SetAbsolutePosition(c.current);
    grid_->chooseCurrent();  // as a tap on the row does
    // Once the highlight is painted, only what the change marks is painted again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked_.paintedHighlighted(c.current); }, 1000));
    ASSERT_EQ(shownCodes(before), before.join(" | ").toStdString());
    ASSERT_EQ(selectedRow(), c.current);
    {
      // Any insert, removal or change announced out of step with the rows aborts the test.
      QAbstractItemModelTester tester(grid_->model(),
                                      QAbstractItemModelTester::FailureReportingMode::Fatal);
      QSignalSpy resets(grid_->model(), &QAbstractItemModel::modelReset);
      c.change(source_);
      EXPECT_EQ(resets.count(), c.resets);
      EXPECT_EQ(shownCodes(c.shown), c.shown.join(" | ").toStdString());
      EXPECT_EQ(selectedRow(), c.chosenAfter) << "only a row still chosen is highlighted";
      EXPECT_EQ(grid_->chosenRow(), c.chosenAfter);
    }
    delete grid_;
  }
}

TEST_F(GridRowsTest, OverAHundredThousandRowsAnyRowIsOneDragAwayReadingOnlyRowsInView) {
  constexpr int kRows = 100000;
  countRowsDecoded();
  open(kRows);
  QScrollBar* bar = grid_->verticalScrollBar();
  // The view knows every row at once, so the scroll bar spans the whole set.
  EXPECT_EQ(grid_->model()->rowCount(), kRows);
  {  // A grid never shown yet (the program's start-up) keeps no bookkeeping for them.
    MovementGrid hidden(source_, folder_->path(), &window_);
    EXPECT_EQ(hidden.model()->rowCount(), 0);
    hidden.show();
    EXPECT_EQ(hidden.model()->rowCount(), kRows);
  }

  // A new set: the view starts over at the top.
  readsOnlyRowsInView([&] { source_.Refresh(); });
  EXPECT_EQ(asked_.first(), 0);

  const auto drag = [&](int to) {  // the user drags the bar's handle and lets go
    bar->setSliderDown(true);
    bar->setSliderPosition(to);
    bar->setSliderDown(false);
  };
  // One drag to the end shows the newest rows; one to the middle, the rows there.
  readsOnlyRowsInView([&] { drag(bar->maximum()); });
  EXPECT_EQ(asked_.last(), kRows - 1);
  EXPECT_EQ(asked_.painted(kRows - 1).toStdString(), Code(kRows - 1).toStdString());
  readsOnlyRowsInView([&] { drag(bar->maximum() / 2); });
  EXPECT_GE(asked_.first(), kRows / 2 - 10);
  EXPECT_LE(asked_.last(), kRows / 2 + 10);
  // A jump to the end, as the End key or the bar's own jump does.
  readsOnlyRowsInView([&] { bar->triggerAction(QAbstractSlider::SliderToMaximum); });
  EXPECT_EQ(asked_.last(), kRows - 1);

  // The current record moved where nobody chose it (a refresh at start-up goes to the last
  // record and back): nothing is highlighted and the view stays where it was.
  readsOnlyRowsInView([&] {
    grid_->scrollToTop();
    grid_->hide();
    set().MoveLast();
    grid_->show();
  });
  EXPECT_EQ(selectedRow(), -1);
  EXPECT_EQ(asked_.first(), 0);

  // A row saved at the end of the set and chosen (as "Kaydet" does) comes into view,
  // highlighted; one more row, no reset.
  QSignalSpy resets(grid_->model(), &QAbstractItemModel::modelReset);
  readsOnlyRowsInView([&] {
    AddRow(set(), "YENİ");
    set().MoveLast();
    grid_->chooseCurrent();
  });
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(asked_.last(), kRows);
  EXPECT_EQ(asked_.painted(kRows).toStdString(), "YENİ");
  EXPECT_TRUE(asked_.paintedHighlighted(kRows));
  EXPECT_EQ(selectedRow(), kRows);
  EXPECT_FALSE(grid_->chosenRowInView().isEmpty());
  EXPECT_EQ(bar->value(), bar->maximum());
  // Every step together, the newest rows and the middle ones shown: a few hundred rows
  // decoded of 100,000.
  EXPECT_LT(rowsDecoded(), 1000);
}

}  // namespace
}  // namespace movements
