// The close button of a screen: what it hides, resets and leaves alone, on the controls the
// screens build with their design names.
#include <QLabel>

#include "deck_fixture.h"

namespace screens {
namespace {

class CloseScreenTest : public DeckFixture {
 protected:
  // A control the record and movement screens build, by its design name.
  template <class T>
  T* make(const QString& name, QWidget* parent) {
    auto* made = new T(parent);
    made->setObjectName(name);
    return made;
  }
};

TEST_F(CloseScreenTest, HidesPanelKeyboardBothListsAndResetsTheScreensButtons) {
  QStringList enabledOnes = {"Cmd0(0)", "Cmd0(1)", "Cmd1(0)", "Cmd1(1)"};
  QStringList shownOnes = {"UpCmd0(0)", "UpCmd0(1)", "UpCmd1(0)", "UpCmd1(1)"};
  for (const QString& name : enabledOnes) make<QPushButton>(name, panel(0));
  for (const QString& name : shownOnes) make<QPushButton>(name, panel(1));
  auto* toggle = make<QPushButton>("cmd41", panel(4));
  auto* sale = make<QLabel>("Label4(0)", panel(4));
  auto* purchase = make<QLabel>("Label4(1)", panel(4));
  auto* picture = make<QLabel>("Picture1", panel(1));

  open(4);
  for (const QString& name : enabledOnes) find(name)->setEnabled(true);
  for (const QString& name : shownOnes) find(name)->show();
  toggle->setText("Alış");
  toolkit::SetBackColor(sale, toolkit::colour::kYellow);
  toolkit::SetBackColor(purchase, toolkit::colour::kGreen);
  QPixmap pixels(4, 4);
  pixels.fill(Qt::blue);
  picture->setPixmap(pixels);
  searchBox(4)->setText("AB");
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
  for (const QString& name : enabledOnes) EXPECT_FALSE(find(name)->isEnabled()) << name;
  for (const QString& name : shownOnes) EXPECT_TRUE(find(name)->isHidden()) << name;
  EXPECT_EQ(toggle->text(), "Satış");
  EXPECT_EQ(toolkit::BackColor(sale), toolkit::colour::kGreen);
  EXPECT_EQ(toolkit::BackColor(purchase), toolkit::colour::kYellow);
  EXPECT_TRUE(picture->pixmap().isNull());
  EXPECT_EQ(state().focusedField, 0);
  // What it leaves as it is.
  EXPECT_EQ(state().currentScreen, Screen::kStockMovements);
  EXPECT_EQ(state().searchedList, ListKind::kStockItems);
  EXPECT_EQ(state().keyTarget, searchBox(4));
  EXPECT_EQ(searchBox(4)->text(), "AB");
}

TEST_F(CloseScreenTest, EveryScreensCloseButtonReturnsToTheMenu) {
  for (int n = 0; n < 6; ++n) {
    open(n);
    closeButton(n)->click();
    for (int k = 0; k < 6; ++k) EXPECT_FALSE(panel(k)->isVisible()) << n << "/" << k;
    EXPECT_FALSE(deck().keyboardPanel()->isVisible());
  }
}

}  // namespace
}  // namespace screens
