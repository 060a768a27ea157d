// The close button of a screen: what it hides, what it leaves alone, and the close hooks
// through which each screen puts its own controls back (run once the panel, the keyboard and
// the lists are hidden, before the focused field goes back to 0).
#include <QLabel>

#include "deck_fixture.h"

namespace screens {
namespace {

class CloseScreenTest : public DeckFixture {};

TEST_F(CloseScreenTest, HidesPanelKeyboardBothListsAndStepsAndRunsTheScreensHooks) {
  struct Seen {
    Screen closed;
    bool panelHidden, keyboardHidden, listsHidden;
    int focusedField;
  };
  // Filled while the hook runs: by the time the click returns, the focused field is already 0, so
  // a later look could not tell the order.
  QList<Seen> seen;
  deck().addCloseHook([&](Screen closed) {
    seen << Seen{closed, panel(4)->isHidden(), deck().keyboardPanel()->isHidden(),
                 deck().cariList().isHidden() && deck().stokList().isHidden(),
                 state().focusedField};
  });

  open(4);
  // These buttons are children of panels 0 and 1, which stay hidden while screen 4 is open.
  // Showing them only clears their own hidden flag, so the check after the click asks isHidden();
  // isVisible() would be false either way.
  for (ListKind list : {ListKind::kAccounts, ListKind::kStockItems})
    for (Step step : {Step::kPrevious, Step::kNext}) deck().stepButton(list, step)->show();
  searchBox(4)->setText("AB");
  // Opening set this to the accounts list, so the other value shows that closing does not reset
  // it.
  state().searchedList = ListKind::kStockItems;
  state().focusedField = 3;
  // A stock hit, then an account miss: the stock list is up while "Kapat" shows.
  deck().stokList().show();
  deck().cariList().hide();

  closeButton(4)->click();

  EXPECT_FALSE(panel(4)->isVisible());
  EXPECT_FALSE(deck().keyboardPanel()->isVisible());
  EXPECT_FALSE(deck().cariList().isVisible());
  EXPECT_FALSE(deck().stokList().isVisible()) << "no stock list left over the menu";
  for (ListKind list : {ListKind::kAccounts, ListKind::kStockItems})
    for (Step step : {Step::kPrevious, Step::kNext})
      EXPECT_TRUE(deck().stepButton(list, step)->isHidden());
  EXPECT_EQ(state().focusedField, 0);
  // Stops the test here if no hook ran, before seen[0] is read.
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0].closed, Screen::kStockMovements);
  EXPECT_TRUE(seen[0].panelHidden && seen[0].keyboardHidden && seen[0].listsHidden);
  EXPECT_EQ(seen[0].focusedField, 3) << "the hooks run before the focused field goes to 0";
  // What it leaves as it is.
  EXPECT_EQ(state().currentScreen, Screen::kStockMovements);
  EXPECT_EQ(state().searchedList, ListKind::kStockItems);
  EXPECT_EQ(state().keyTarget, searchBox(4));
  EXPECT_EQ(searchBox(4)->text(), "AB");
}

TEST_F(CloseScreenTest, EveryScreensCloseButtonReturnsToTheMenu) {
  QList<Screen> closed;
  deck().addCloseHook([&](Screen screen) { closed << screen; });
  for (int n = 0; n < 6; ++n) {
    open(n);
    closeButton(n)->click();
    // Looks at all six panels each round, so one left over from an earlier round is caught too.
    for (int k = 0; k < 6; ++k) EXPECT_FALSE(panel(k)->isVisible()) << n << "/" << k;
    EXPECT_FALSE(deck().keyboardPanel()->isVisible());
  }
  // Comparing whole lists checks three things: one hook run per click, the right screen passed to
  // it, and kAllScreens in the order of the indices 0 to 5.
  EXPECT_EQ(closed, (QList<Screen>{kAllScreens.begin(), kAllScreens.end()}));
}

// No screen is opened here, so the buttons are seen as the deck's constructor left them.
TEST_F(CloseScreenTest, TheListsStepButtonsSitOnTheirScreensPanelsHiddenUntilASearch) {
  struct Case {
    ListKind list;
    Step step;
    int screen;
    QRect twips;
    bool pointingHand;
  };
  const Case cases[] = {
      {ListKind::kAccounts, Step::kPrevious, 0, {14250, 1230, 945, 1365}, true},
      {ListKind::kAccounts, Step::kNext, 0, {14250, 3180, 945, 1365}, true},
      {ListKind::kStockItems, Step::kPrevious, 1, {14130, 1320, 945, 1365}, false},
      {ListKind::kStockItems, Step::kNext, 1, {14130, 3180, 945, 1365}, false},
  };
  for (const Case& c : cases) {
    QPushButton* button = deck().stepButton(c.list, c.step);
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_EQ(button, find<QPushButton>(names::StepButton(c.list, c.step)));
    EXPECT_EQ(button->parentWidget(), panel(c.screen));
    // Position and size are converted separately: the width is Px(945) wherever the button starts,
    // not the difference of two converted edges.
    EXPECT_EQ(button->geometry(),
              QRect(toolkit::Px(c.twips.x()), toolkit::Px(c.twips.y()),
                    toolkit::Px(c.twips.width()), toolkit::Px(c.twips.height())));
    EXPECT_TRUE(button->isHidden());
    // Qt reports BitmapCursor for a cursor made from a picture. The stock buttons are given the
    // standard arrow, so the comparison yields false for them.
    EXPECT_EQ(button->cursor().shape() == Qt::BitmapCursor, c.pointingHand);
  }
}

}  // namespace
}  // namespace screens
