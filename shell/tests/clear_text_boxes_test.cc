// Clear all text boxes, as a menu click runs it: every box of the window, on shown and
// hidden panels, is emptied; each box that held text runs its change handler once, while
// SearchTarget is 2, and queued events run between the boxes.
#include <QTimer>

#include "shell_fixture.h"

namespace shell {
namespace {

class ClearTextBoxesTest : public ShellFixture {};

TEST_F(ClearTextBoxesTest, OpeningAScreenEmptiesEveryBoxAndRunsEachChangedHandlerOnce) {
  const QList<toolkit::TextBox*> boxes = w().findChildren<toolkit::TextBox*>();
  ASSERT_GE(boxes.size(), 9);  // six search boxes and three code boxes at least
  open(2);
  w().searchBox(2)->setText("ARAMA");
  w().closeButton(2)->click();
  EXPECT_EQ(w().searchBox(2)->text(), "ARAMA") << "closing keeps the texts";

  QMap<toolkit::TextBox*, int> runs;
  QMap<toolkit::TextBox*, float> searchTargetSeen;
  int i = 0;
  for (toolkit::TextBox* box : boxes) {
    if (i++ % 2 == 0) box->setText(QStringLiteral("x%1").arg(i));
    box->onChange([&, box] {
      ++runs[box];
      searchTargetSeen[box] = state().SearchTarget;
    });
  }
  QMap<toolkit::TextBox*, QString> before;
  for (toolkit::TextBox* box : boxes) before[box] = box->text();

  open(3);
  for (toolkit::TextBox* box : boxes) {
    EXPECT_EQ(box->text(), "") << box->objectName();
    EXPECT_EQ(runs.value(box), before[box].isEmpty() ? 0 : 1) << box->objectName();
    if (runs.value(box)) {
      EXPECT_EQ(searchTargetSeen[box], 2) << box->objectName();
    }
  }
  EXPECT_EQ(state().SearchTarget, 0);
}

TEST_F(ClearTextBoxesTest, QueuedEventsRunBetweenTheBoxes) {
  toolkit::TextBox* first = w().searchBox(0);
  toolkit::TextBox* later = w().searchBox(5);
  first->setText("A");
  later->setText("B");
  QString laterWhenQueuedRan;
  first->onChange([&] {
    QTimer::singleShot(0, [&] { laterWhenQueuedRan = later->text(); });
  });
  w().clearAllTextBoxes();
  EXPECT_EQ(laterWhenQueuedRan, "B") << "the queued tap ran before the later box was cleared";
  EXPECT_EQ(later->text(), "");
}

TEST_F(ClearTextBoxesTest, BoxesAddedByTheScreensAreClearedToo) {
  auto* extra = new toolkit::TextBox(w().panel(1));
  extra->setText("kalan");
  w().clearAllTextBoxes();
  EXPECT_EQ(extra->text(), "");
}

}  // namespace
}  // namespace shell
