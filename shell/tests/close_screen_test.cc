// The close button of a screen: what it hides, resets and leaves alone, on the controls the
// screens build with their design names.
#include <QLabel>

#include "shell_fixture.h"

namespace shell {
namespace {

class CloseScreenTest : public ShellFixture {};

TEST_F(CloseScreenTest, HidesPanelKeyboardBothListsAndResetsTheScreensButtons) {
  QStringList enabledOnes = {"Cmd0(0)", "Cmd0(1)", "Cmd1(0)", "Cmd1(1)"};
  QStringList shownOnes = {"UpCmd0(0)", "UpCmd0(1)", "UpCmd1(0)", "UpCmd1(1)"};
  for (const QString& name : enabledOnes) findOrMake<QPushButton>(name, w().panel(0));
  for (const QString& name : shownOnes) findOrMake<QPushButton>(name, w().panel(1));
  auto* toggle = findOrMake<QPushButton>("cmd41", w().panel(4));
  auto* sale = findOrMake<QLabel>("Label4(0)", w().panel(4));
  auto* purchase = findOrMake<QLabel>("Label4(1)", w().panel(4));
  auto* picture = findOrMake<QLabel>("Picture1", w().panel(1));

  // The screen is opened before anything is set up, because opening empties the text boxes and
  // would wipe the "AB" set below.
  open(4);
  for (const QString& name : enabledOnes) find(name)->setEnabled(true);
  for (const QString& name : shownOnes) find(name)->show();
  toggle->setText("Alış");
  // The two colours are the reverse of what closing must leave, so the checks cannot pass on a
  // state that was never touched.
  toolkit::SetBackColor(sale, toolkit::colour::kYellow);
  toolkit::SetBackColor(purchase, toolkit::colour::kGreen);
  QPixmap pixels(4, 4);
  pixels.fill(Qt::blue);
  picture->setPixmap(pixels);
  w().searchBox(4)->setText("AB");
  // Both fields get values other than 0, since closing must keep this one and reset the next.
  state().SearchTarget = 1;
  state().FocusedField = 3;
  // A stock hit, then an account miss: the stock list is up while "Kapat" shows.
  w().stokList().show();
  w().cariList().hide();

  w().closeButton(4)->click();

  EXPECT_FALSE(w().panel(4)->isVisible());
  EXPECT_FALSE(w().keyboardPanel()->isVisible());
  EXPECT_FALSE(w().cariList().isVisible());
  EXPECT_FALSE(w().stokList().isVisible()) << "no stock list left over the menu";
  for (const QString& name : enabledOnes) EXPECT_FALSE(find(name)->isEnabled()) << name;
  // These buttons sit on panel 1 while screen 4 is open, so isVisible would be false in any case.
  // isHidden tells whether the button itself was hidden.
  for (const QString& name : shownOnes) EXPECT_TRUE(find(name)->isHidden()) << name;
  EXPECT_EQ(toggle->text(), "Satış");
  EXPECT_EQ(toolkit::BackColor(sale), toolkit::colour::kGreen);
  EXPECT_EQ(toolkit::BackColor(purchase), toolkit::colour::kYellow);
  EXPECT_TRUE(picture->pixmap().isNull());
  EXPECT_EQ(state().FocusedField, 0);
  // What it leaves as it is.
  EXPECT_EQ(state().CurrentScreen, 4);
  EXPECT_EQ(state().SearchTarget, 1);
  EXPECT_EQ(state().KeyTarget, w().searchBox(4));
  EXPECT_EQ(w().searchBox(4)->text(), "AB");
  EXPECT_EQ(toolkit::BackColor(w().menuButton(4)), toolkit::colour::kGreen);
}

TEST_F(CloseScreenTest, EveryScreensCloseButtonReturnsToTheMenu) {
  for (int n = 0; n < 6; ++n) {
    open(n);
    w().closeButton(n)->click();
    // All six panels are checked after each close, so one left up by an earlier round is caught as
    // well.
    for (int k = 0; k < 6; ++k) EXPECT_FALSE(w().panel(k)->isVisible()) << n << "/" << k;
    EXPECT_FALSE(w().keyboardPanel()->isVisible());
    // A Qt widget counts as visible only when its parents are too, so one button is enough to show
    // that the menu is up.
    EXPECT_TRUE(w().menuButton(0)->isVisible());
  }
}

}  // namespace
}  // namespace shell
