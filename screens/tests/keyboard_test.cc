// The on-screen keyboard: its 46 keys, their feedback colours, what a tap does to the
// target (spaces, "Sil" and its empty-box rule per screen), the caret, and the entry
// convention of fields with index 0/1 against 2 and more.
#include <QLabel>
#include <QTest>

#include "deck_fixture.h"
#include "toolkit/design.h"

namespace screens {
namespace {

constexpr int kSil = Keyboard::kDelete;
constexpr int kSpace = Keyboard::kSpace;
constexpr int kA = 25, kB = 40, kS = 34;  // "A", "B", "Ş"

class KeyboardTest : public DeckFixture {
 protected:
  Keyboard& kb() { return deck().keyboard(); }
  void tap(int key) { QTest::mouseClick(kb().key(key), Qt::LeftButton); }
  // A field box of the open screen with the focus convention the screens give their fields:
  // it records its index, turns cyan and becomes the target.
  toolkit::TextBox* field(int screen, int index) {
    auto* box = new toolkit::TextBox(panel(screen));
    box->setObjectName(QStringLiteral("TestField%1").arg(index));
    box->setGeometry(10, 10 + 50 * index, 200, 40);
    box->show();
    box->onGotFocus([this, box, index] {
      state().focusedField = index;
      state().keyTarget = box;
    });
    return box;
  }
};

TEST_F(KeyboardTest, FortySixKeysWithTheirCaptionsPlacesAndColours) {
  struct Case {
    int element;
    QString caption;
    int col, row;
  };
  const Case cases[] = {
      {1, "1", 0, 0},  {10, "0", 9, 0}, {11, "/", 10, 0}, {12, ",", 11, 0},
      {13, "Q", 0, 1}, {20, "I", 7, 1}, {23, "Ğ", 10, 1}, {24, "Ü", 11, 1},
      {25, "A", 0, 2}, {34, "Ş", 9, 2}, {35, "İ", 10, 2}, {0, "Sil", 11, 2},
      {36, "Z", 0, 3}, {43, "Ö", 7, 3}, {44, "Ç", 8, 3},  {45, " Boşluk", 9, 3},
  };
  QSet<QString> names;
  for (int i = 0; i < Keyboard::kKeyCount; ++i) {
    QLabel* key = kb().key(i);
    ASSERT_NE(key, nullptr) << i;
    EXPECT_EQ(key->parentWidget(), deck().keyboardPanel());
    EXPECT_EQ(key->focusPolicy(), Qt::NoFocus);
    names << key->objectName();
  }
  EXPECT_EQ(names.size(), 46);
  for (const Case& c : cases) {
    QLabel* key = find<QLabel>(names::Key(c.element));
    ASSERT_EQ(key, kb().key(c.element));
    EXPECT_EQ(key->text(), c.caption) << c.element;
    EXPECT_EQ(key->pos(), QPoint(toolkit::Px(60 + 1230 * c.col), toolkit::Px(60 + 1230 * c.row)))
        << c.element;
  }
  EXPECT_EQ(toolkit::BackColor(kb().key(kSil)), toolkit::colour::kRed);
  EXPECT_EQ(kb().key(kSil)->font().pointSize(), 36);
  EXPECT_EQ(kb().key(kSil)->height(), toolkit::Px(1185));
  EXPECT_EQ(kb().key(kSpace)->width(), toolkit::Px(3660));
  EXPECT_EQ(kb().key(kSpace)->toolTip(), " Boşluk ");
  EXPECT_EQ(toolkit::BackColor(kb().key(kA)), toolkit::colour::kKeyGrey);
  EXPECT_EQ(kb().key(kA)->font().pointSize(), 48);
}

TEST_F(KeyboardTest, KeyIsYellowWhileHeldThenBackToItsRestingColour) {
  open(2);
  for (auto [key, resting] :
       {std::pair{kA, toolkit::colour::kKeyGrey}, std::pair{kSil, toolkit::colour::kRed}}) {
    QTest::mousePress(kb().key(key), Qt::LeftButton);
    EXPECT_EQ(toolkit::BackColor(kb().key(key)), toolkit::colour::kYellow);
    QTest::mouseRelease(kb().key(key), Qt::LeftButton);
    EXPECT_EQ(toolkit::BackColor(kb().key(key)), resting);
  }
}

TEST_F(KeyboardTest, TapsTypeIntoTheSearchBoxAndLeaveTheFocusAndCaretThere) {
  open(2);
  for (int key : {kA, kS, 35, 23, kSpace, kB}) tap(key);
  EXPECT_EQ(searchBox(2)->text(), "AŞİĞ B");
  EXPECT_EQ(toolkit::TextBox::focused(), searchBox(2));
  EXPECT_TRUE(searchBox(2)->hasFocus());
  EXPECT_EQ(searchBox(2)->cursorPosition(), 6);
}

TEST_F(KeyboardTest, SpaceRules) {
  struct Case {
    QString before;
    int key;
    QString after;
  };
  const Case cases[] = {
      {"", kSpace, ""},           // a lone space is dropped
      {"A", kSpace, "A "},        //
      {"A ", kSpace, "A "},       // a space after a space is dropped
      {"A   ", kB, "A  B"},       // three spaces become two, once per tap
      {"A   B", kSil, "A  "},     // also with "Sil"
      {"A    ", kSpace, "A   "},  // five: one pass
      {" ", kSil, ""},
  };
  open(5);
  for (const Case& c : cases) {
    searchBox(5)->setText(c.before);
    tap(c.key);
    EXPECT_EQ(searchBox(5)->text(), c.after) << c.before << " + key " << c.key;
    EXPECT_EQ(searchBox(5)->cursorPosition(), c.after.size());
  }
  EXPECT_EQ(CollapseDoubleSpaces("a  b   c    d"), "a b  c  d");
}

TEST_F(KeyboardTest, TheTargetRunsItsChangeHandlerForEachRealChange) {
  open(2);
  int runs = 0;
  searchBox(2)->onChange([&] { ++runs; });
  tap(kA);      // "A"
  tap(kSpace);  // "A "
  tap(kSpace);  // "A  " then "A ": two changes
  tap(kSil);    // "A"
  EXPECT_EQ(searchBox(2)->text(), "A");
  EXPECT_EQ(runs, 5);
}

TEST_F(KeyboardTest, SilRemovesTheLastCharacter) {
  open(2);
  searchBox(2)->setText("AŞ");
  tap(kSil);
  EXPECT_EQ(searchBox(2)->text(), "A");
}

TEST_F(KeyboardTest, SilOnAnEmptyBoxClosesTheScreensListAndShowsItsCloseButton) {
  struct Case {
    int screen;
    const char* list;  // hidden by the rule, or null
    const char* kept;  // left as it is
    const char* step;  // step buttons' array
  };
  const Case cases[] = {
      {0, "CariDBList", "StokDBList", "UpCmd0"},
      {3, "CariDBList", "StokDBList", "UpCmd0"},
      {1, "StokDBList", "CariDBList", "UpCmd1"},
      {5, "StokDBList", "CariDBList", "UpCmd1"},  // the count screen searches the items
      {2, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    open(c.screen);
    deck().cariList().show();
    deck().stokList().show();
    for (const char* a : {"UpCmd0", "UpCmd1"})
      for (int k = 0; k < 2; ++k) find(QStringLiteral("%1(%2)").arg(a).arg(k))->show();
    closeButton(c.screen)->hide();
    tap(kSil);
    if (c.list) {
      EXPECT_TRUE(find(c.list)->isHidden()) << c.screen;
      EXPECT_TRUE(find(c.kept)->isVisible()) << c.screen;
      for (int k = 0; k < 2; ++k)
        EXPECT_TRUE(find(QStringLiteral("%1(%2)").arg(c.step).arg(k))->isHidden()) << c.screen;
    } else {
      EXPECT_TRUE(deck().cariList().isVisible()) << c.screen;
      EXPECT_TRUE(deck().stokList().isVisible()) << c.screen;
    }
    EXPECT_TRUE(closeButton(c.screen)->isVisible()) << c.screen;
    EXPECT_EQ(toolkit::TextBox::focused(), searchBox(c.screen));
    closeButton(c.screen)->click();
  }
}

TEST_F(KeyboardTest, SilLeavesTheListsWhileTheBoxesAreBeingCleared) {
  open(0);
  state().clearingBoxes = true;  // a tap queued while a menu click clears the boxes
  deck().cariList().show();
  closeButton(0)->hide();
  tap(kSil);
  EXPECT_TRUE(deck().cariList().isVisible());
  EXPECT_TRUE(closeButton(0)->isHidden());
}

TEST_F(KeyboardTest, SilOnTheMovementScreenHidesTheListItsSearchDrives) {
  struct Case {
    ListKind searched;
    bool clearing;
    bool cariHidden, stokHidden;
  };
  const Case cases[] = {{ListKind::kAccounts, false, true, false},
                        {ListKind::kStockItems, false, false, true},
                        {ListKind::kAccounts, true, true, false},
                        {ListKind::kStockItems, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "stock list searched: " << (c.searched == ListKind::kStockItems)
                 << ", clearing: " << c.clearing);
    open(4);
    state().searchedList = c.searched;
    state().clearingBoxes = c.clearing;
    deck().cariList().show();
    deck().stokList().show();
    closeButton(4)->hide();
    tap(kSil);
    EXPECT_EQ(deck().cariList().isHidden(), c.cariHidden);
    EXPECT_EQ(deck().stokList().isHidden(), c.stokHidden);
    EXPECT_TRUE(closeButton(4)->isVisible());
    state().clearingBoxes = false;
    closeButton(4)->click();
  }
}

TEST_F(KeyboardTest, SilOnlyAppliesTheRuleWhenTheTargetEndsEmpty) {
  open(3);  // a screen whose search box starts no search
  searchBox(3)->setText("AB");
  deck().cariList().show();
  closeButton(3)->hide();
  tap(kSil);
  EXPECT_TRUE(deck().cariList().isVisible());
  EXPECT_TRUE(closeButton(3)->isHidden());
}

TEST_F(KeyboardTest, AfterTouchingAFieldWithIndexZeroOrOneKeysGoToTheSearchBox) {
  open(0);
  toolkit::TextBox* code = field(0, 0);
  QTest::mouseClick(code, Qt::LeftButton);
  ASSERT_EQ(state().keyTarget, code);
  tap(kA);
  EXPECT_EQ(searchBox(0)->text(), "A");
  EXPECT_EQ(code->text(), "");
  EXPECT_EQ(state().keyTarget, searchBox(0));
  EXPECT_EQ(state().focusedField, 0);
}

TEST_F(KeyboardTest, AFieldWithIndexTwoOrMoreTakesTheKeysDirectly) {
  open(0);
  toolkit::TextBox* address = field(0, 2);
  QTest::mouseClick(address, Qt::LeftButton);
  tap(kA);
  tap(kB);
  EXPECT_EQ(address->text(), "AB");
  EXPECT_EQ(searchBox(0)->text(), "");
  EXPECT_TRUE(address->hasFocus());
  EXPECT_EQ(address->cursorPosition(), 2);
  // Touching the search box makes it the target again; FocusedField keeps the field's index.
  QTest::mouseClick(searchBox(0), Qt::LeftButton);
  EXPECT_EQ(state().keyTarget, searchBox(0));
  EXPECT_EQ(state().focusedField, 2);
  EXPECT_EQ(toolkit::BackColor(searchBox(0)), toolkit::colour::kCyan);
  tap(kS);
  EXPECT_EQ(searchBox(0)->text(), "Ş");
  EXPECT_EQ(address->text(), "AB");
}

// Every screen builds its own code box; one the screen fills only by takes (no field handler
// of its own) leaves the keys to the search box.
TEST_F(KeyboardTest, ABoxWithoutAFieldHandlerLeavesTheKeysToTheSearchBox) {
  for (int n : {2, 3, 5}) {
    toolkit::TextBox* code = toolkit::MakeTextBox(panel(n), QStringLiteral("Text%1(0)").arg(n),
                                                  {2340, 540, 5145, 660}, 50);
    open(n);
    QTest::mouseClick(code, Qt::LeftButton);
    tap(kA);
    EXPECT_EQ(searchBox(n)->text(), "A") << n;
    EXPECT_EQ(code->text(), "") << n;
    closeButton(n)->click();
  }
}

TEST_F(KeyboardTest, SearchBoxTurnsCyanWithTheFocusAndWhiteWithout) {
  open(0);
  toolkit::TextBox* address = field(0, 2);
  EXPECT_EQ(toolkit::BackColor(searchBox(0)), toolkit::colour::kCyan);
  QTest::mouseClick(address, Qt::LeftButton);
  EXPECT_EQ(toolkit::BackColor(searchBox(0)), toolkit::colour::kWhite);
}

TEST_F(KeyboardTest, AFailingStepDoesNotStopTheTap) {
  open(2);
  searchBox(2)->onChange([] { throw store::StoreError("Kayıt okunamadı."); });
  tap(kA);
  tap(kB);
  EXPECT_EQ(searchBox(2)->text(), "AB");
  EXPECT_EQ(searchBox(2)->cursorPosition(), 2);
  EXPECT_TRUE(driver_.messages.isEmpty()) << "the keyboard reports nothing";
}

TEST_F(KeyboardTest, ATapWhenTheTargetCannotTakeTheFocusStillTypes) {
  open(0);
  toolkit::TextBox* address = field(0, 2);
  QTest::mouseClick(address, Qt::LeftButton);
  address->setEnabled(false);  // the focus requests of the tap fail; the typing does not
  // Disabling the focused box hands the platform's focus on to the next box of the window,
  // whose focus rule takes the keys; the target is the disabled box again, as a screen's
  // rule might leave it.
  state().keyTarget = address;
  tap(kA);
  EXPECT_EQ(address->text(), "A");
  EXPECT_FALSE(address->hasFocus());
}

}  // namespace
}  // namespace screens
