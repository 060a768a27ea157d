// Clear all text boxes, as a menu click runs it: every box of the window, on shown and
// hidden panels, is emptied; each box that held text runs its change handler once, while
// the state says the boxes are being cleared, and queued events run between the boxes.
#include <QTimer>

#include "deck_fixture.h"

namespace screens {
namespace {

class ClearTextBoxesTest : public DeckFixture {};

TEST_F(ClearTextBoxesTest, OpeningAScreenEmptiesEveryBoxAndRunsEachChangedHandlerOnce) {
  const QList<toolkit::TextBox*> boxes = window()->findChildren<toolkit::TextBox*>();
  ASSERT_GE(boxes.size(), 6);  // the six search boxes: each screen builds its own code box
  open(2);
  searchBox(2)->setText("ARAMA");
  closeButton(2)->click();
  EXPECT_EQ(searchBox(2)->text(), "ARAMA") << "closing keeps the texts";

  QMap<toolkit::TextBox*, int> runs;
  QMap<toolkit::TextBox*, bool> clearingSeen;
  int i = 0;
  for (toolkit::TextBox* box : boxes) {
    if (i++ % 2 == 0) box->setText(QStringLiteral("x%1").arg(i));
    box->onChange([&, box] {
      ++runs[box];
      clearingSeen[box] = state().clearingBoxes;
    });
  }
  QMap<toolkit::TextBox*, QString> before;
  for (toolkit::TextBox* box : boxes) before[box] = box->text();

  state().searchedList = ListKind::kStockItems;  // the movement screen's stock selector
  open(3);
  for (toolkit::TextBox* box : boxes) {
    EXPECT_EQ(box->text(), "") << box->objectName();
    EXPECT_EQ(runs.value(box), before[box].isEmpty() ? 0 : 1) << box->objectName();
    if (runs.value(box)) {
      EXPECT_TRUE(clearingSeen[box]) << box->objectName();
    }
  }
  EXPECT_FALSE(state().clearingBoxes);
  EXPECT_EQ(state().searchedList, ListKind::kAccounts);
}

TEST_F(ClearTextBoxesTest, QueuedEventsRunBetweenTheBoxes) {
  toolkit::TextBox* first = searchBox(0);
  toolkit::TextBox* later = searchBox(5);
  first->setText("A");
  later->setText("B");
  QString laterWhenQueuedRan;
  first->onChange([&] { QTimer::singleShot(0, [&] { laterWhenQueuedRan = later->text(); }); });
  deck().clearAllTextBoxes();
  EXPECT_EQ(laterWhenQueuedRan, "B") << "the queued tap ran before the later box was cleared";
  EXPECT_EQ(later->text(), "");
}

TEST_F(ClearTextBoxesTest, BoxesAddedByTheScreensAreClearedToo) {
  auto* extra = new toolkit::TextBox(panel(1));
  extra->setText("kalan");
  deck().clearAllTextBoxes();
  EXPECT_EQ(extra->text(), "");
}

}  // namespace
}  // namespace screens
