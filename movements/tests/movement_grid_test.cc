// The grid widget: widths shown in pixels from twips, the layout file applied without a
// save, a column resized by the user saved once when the drag ends, fixed row heights.
#include "movement_grid.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "grid_columns.h"
#include "layout_file_io.h"
#include "grid_layout.h"
#include "store/data_source.h"

namespace movements {
namespace {

class MovementGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    window_.resize(1100, 400);
    grid_ = new MovementGrid(source_, dir_.path(), &window_);
    grid_->setGeometry(16, 16, 987, 121);
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }
  QString path() const { return LayoutFilePath(dir_.path()); }
  void writeFile(const QByteArray& bytes) { WriteBytes(path(), bytes); }
  QByteArray readFile() const { return ReadBytes(path()); }
  // Drags the right edge of column `i` by dx pixels, as the user does.
  void dragColumnEdge(int i, int dx) {
    QHeaderView* header = grid_->horizontalHeader();
    QWidget* vp = header->viewport();
    const int edge = header->sectionViewportPosition(i) + header->sectionSize(i) - 1;
    const QPoint from(edge, header->height() / 2);
    QTest::mousePress(vp, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
      QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(dx * step / 4, 0)),
                       vp->mapToGlobal(QPointF(from + QPoint(dx * step / 4, 0))), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(vp, &move);
    }
    QTest::mouseRelease(vp, Qt::LeftButton, {}, from + QPoint(dx, 0));
  }

  QTemporaryDir dir_;
  store::TableCache cache_;
  store::DataSource source_{QStringLiteral("DataStokHar"), cache_};  // no file: an empty set
  QWidget window_;
  MovementGrid* grid_ = nullptr;
};

TEST_F(MovementGridTest, ShowsTwipWidthsAsRoundedPixelsAndHidesColumns) {
  writeFile("1507.5,#TRUE#\r\n1500,#FALSE#\r\n");
  grid_->LoadGridLayout();
  EXPECT_EQ(grid_->columns().column(0).width, 1507.5f);
  EXPECT_EQ(grid_->columnWidth(0), 101);  // round(100.5)
  EXPECT_TRUE(grid_->isColumnHidden(1));
  EXPECT_EQ(grid_->columnWidth(2), 246);  // design 3690 twips
  EXPECT_EQ(grid_->model()->headerData(0, Qt::Horizontal).toString().trimmed(), "Tarih");
}

TEST_F(MovementGridTest, ALoadNeverWritesTheFile) {
  const QByteArray odd = "1500,#TRUE#\n900.25,#FALSE#\n";  // not in the form a save writes
  writeFile(odd);
  grid_->LoadGridLayout();
  grid_->LoadGridLayout();
  EXPECT_EQ(readFile(), odd);
}

TEST_F(MovementGridTest, AUserResizeSavesOnceWhenTheDragEnds) {
  const float before = grid_->columns().column(1).width;
  dragColumnEdge(1, 30);
  ASSERT_TRUE(QFile::exists(path())) << "the drag saved the layout";
  const float after = grid_->columns().column(1).width;
  EXPECT_EQ(after, grid_->columnWidth(1) * 15.0f);
  EXPECT_GT(after, before);
  const QList<QByteArray> lines = readFile().split('\n');
  EXPECT_EQ(lines.size(), 8);
  EXPECT_EQ(lines[1], QByteArray::number(static_cast<int>(after)) + ",#TRUE#\r");
  // A load afterwards sets widths by code and writes nothing.
  writeFile("2000,#TRUE#\r\n");
  grid_->LoadGridLayout();
  EXPECT_EQ(grid_->columnWidth(0), 133);
  EXPECT_EQ(readFile(), QByteArray("2000,#TRUE#\r\n"));
}

}  // namespace
}  // namespace movements
