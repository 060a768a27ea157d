// The main window at start-up, the menu click on each button, activation and the pictures'
// basics: captions, places and colours as the design gives them.
#include <QDirIterator>
#include <QFile>
#include <QFrame>
#include <QSignalSpy>

#include "jet/database.h"
#include "shell_fixture.h"

namespace shell {
namespace {

using toolkit::colour::kGreen;
using toolkit::colour::kYellow;

// Adds nothing to ShellFixture; it gives these tests a suite name of their own.
class AnaMenuTest : public ShellFixture {};

TEST_F(AnaMenuTest, StartsOnTheMenuWithNothingOpen) {
  EXPECT_EQ(w().windowTitle(), "Pelvora");
  EXPECT_EQ(w().pos(), QPoint(0, 0));
  EXPECT_EQ(toolkit::BackColor(&w()), toolkit::colour::kPanelDarkRed);
  for (int n = 0; n < 6; ++n) EXPECT_FALSE(panel(n)->isVisible()) << n;
  EXPECT_FALSE(deck().keyboardPanel()->isVisible());
  EXPECT_FALSE(deck().cariList().isVisible());
  EXPECT_FALSE(deck().stokList().isVisible());
  // Button 0 and the customers screen are also the values before anything was opened, so neither
  // tells that a screen is up; the panels' visibility above does.
  EXPECT_EQ(w().lastMenuButton(), 0);
  EXPECT_EQ(state().currentScreen, screens::Screen::kCustomers);
  EXPECT_EQ(state().searchedList, screens::ListKind::kAccounts);
  EXPECT_FALSE(state().clearingBoxes);
  EXPECT_EQ(state().focusedField, 0);
  // No search box has had the focus yet, so the keyboard has nothing to type into.
  EXPECT_TRUE(state().keyTarget.isNull());
  for (int i = 0; i < AnaMenu::kMenuButtons; ++i)
    EXPECT_EQ(toolkit::BackColor(w().menuButton(i)), kYellow) << i;
}

TEST_F(AnaMenuTest, MenuButtonsCarryTheirExactCaptionsAndPlaces) {
  struct Case {
    int index;
    QString caption;
    int left, top;
  };
  // The rows follow the button index, not the place: button 8 sits between 6 and 7 in the bottom
  // row. The captions' leading, inner and trailing spaces count, since the texts are compared
  // exactly.
  const Case cases[] = {
      {0, "Cari Açma", 454, 547},
      {1, "Stok Açma", 5351, 547},
      {2, "Raporlar", 10211, 547},
      {3, "Cari Hareket Tahsilat Ödeme ", 450, 3742},
      {4, "  Stok Hareket     Satış /  Alış                  ", 5351, 3742},
      {5, "Devir Stok Girişi", 10211, 3742},
      {6, "Yedek Al", 450, 6922},
      {7, "Kapat", 10211, 6922},
      {8, "Geri Yükle", 5351, 6922},
  };
  for (const Case& c : cases) {
    QPushButton* b = find<QPushButton>(QStringLiteral("Command1(%1)").arg(c.index));
    // Checks that the object name and the index lead to the same button; the ASSERT stops the test
    // before a null pointer could be used below.
    ASSERT_EQ(b, w().menuButton(c.index));
    EXPECT_EQ(b->text(), c.caption);
    EXPECT_EQ(b->geometry(),
              QRect(toolkit::Px(c.left), toolkit::Px(c.top), toolkit::Px(4575), toolkit::Px(2985)));
    EXPECT_EQ(b->font().pointSize(), 36);
    // Qt reports (0, 0) as the hot spot of its standard cursors, so (5, 0) shows that the button
    // carries a cursor built from an image.
    EXPECT_EQ(b->cursor().hotSpot(), QPoint(5, 0)) << "pointing hand";
  }
}

TEST_F(AnaMenuTest, PanelsHoldTheirSearchBoxLabelAndCloseButton) {
  // One name for each panel in panel order; the names follow no rule that could be computed from
  // `n`.
  const char* labels[6] = {"Label0(6)", "Label1(7)", "Label1(6)",
                           "Label1(8)", "Label1(9)", "Label1(10)"};
  for (int n = 0; n < 6; ++n) {
    QWidget* frame = find(QStringLiteral("Frame1(%1)").arg(n));
    ASSERT_EQ(frame, panel(n));
    EXPECT_EQ(frame->geometry(), QRect(0, 0, toolkit::Px(15225), toolkit::Px(10470)));
    toolkit::TextBox* box = searchBox(n);
    EXPECT_EQ(box->parentWidget(), frame);
    EXPECT_EQ(box->objectName(), QStringLiteral("KlvTxt(%1)").arg(n));
    EXPECT_EQ(box->maxLength(), 100);
    EXPECT_EQ(box->width(), toolkit::Px(n == 0 ? 11835 : 7755));
    // The search starts at the panel's frame, so a label of that name on another panel would not
    // satisfy it.
    auto* label = frame->findChild<QLabel*>(QString::fromLatin1(labels[n]));
    ASSERT_NE(label, nullptr) << labels[n];
    EXPECT_EQ(label->text(), " Arama");
    EXPECT_EQ(closeButton(n)->text(), "Kapat");
    EXPECT_EQ(closeButton(n)->parentWidget(), frame);
  }
  // Panel 0 is the exception: its close button has a standard shape and can be checked by that,
  // while panel 1's is known by its hot spot.
  EXPECT_EQ(closeButton(0)->cursor().shape(), Qt::SizeAllCursor);
  EXPECT_EQ(closeButton(1)->cursor().hotSpot(), QPoint(5, 0));
}

TEST_F(AnaMenuTest, PanelsTwoThreeAndFiveHoldTheirCodeBoxes) {
  for (int n : {2, 3, 5}) {
    auto* box = find<toolkit::TextBox>(QStringLiteral("Text%1(0)").arg(n));
    ASSERT_NE(box, nullptr) << n;
    EXPECT_EQ(box->parentWidget(), panel(n));
    // Half the search box's limit of 100, so the two kinds of box cannot be mixed up unnoticed.
    EXPECT_EQ(box->maxLength(), 50);
    // The count screen's box holds the item's code.
    EXPECT_EQ(find<QLabel>(QStringLiteral("Label%1(0)").arg(n))->text(),
              n == 5 ? " Stok Kod" : " Cari Kod");
  }
  EXPECT_EQ(find<QPushButton>("Cmd3(1)")->text(), "Yeni Kayıt");
  EXPECT_EQ(find<QPushButton>("Cmd3(0)")->text(), "Düzelt");
  // Both buttons must start disabled; no screen has been opened in this test.
  EXPECT_FALSE(find<QPushButton>("Cmd3(1)")->isEnabled());
  EXPECT_FALSE(find<QPushButton>("Cmd3(0)")->isEnabled());
}

TEST_F(AnaMenuTest, OpeningEachScreenShowsItsPanelAndKeyboardAndFocusesItsSearchBox) {
  // All six screens are opened in the same window, so each round also proves that the one before
  // left nothing behind that disturbs the next.
  for (int n = 0; n < 6; ++n) {
    open(n);
    EXPECT_EQ(state().currentScreen, At(n));
    EXPECT_EQ(w().lastMenuButton(), n);
    // Opening sets the accounts list as the searched one on every screen, the stock screens
    // included.
    EXPECT_EQ(state().searchedList, screens::ListKind::kAccounts);
    EXPECT_TRUE(panel(n)->isVisible()) << n;
    EXPECT_TRUE(deck().keyboardPanel()->isVisible());
    EXPECT_EQ(state().keyTarget, searchBox(n));
    EXPECT_EQ(toolkit::TextBox::focused(), searchBox(n));
    EXPECT_EQ(toolkit::BackColor(searchBox(n)), toolkit::colour::kCyan);
    // Exactly one button is green. With n = 2, button 1 must have turned yellow again although it
    // was still green when its screen closed.
    for (int i = 0; i < AnaMenu::kMenuButtons; ++i)
      EXPECT_EQ(toolkit::BackColor(w().menuButton(i)), i == n ? kGreen : kYellow) << n << "/" << i;
    // The keyboard lies above the panel: the panel is under it in the stacking order.
    const QObjectList& order = w().children();
    // Qt keeps sibling widgets in stacking order in children(), the topmost last, so a higher
    // index means nearer to the front.
    EXPECT_GT(order.indexOf(deck().keyboardPanel()), order.indexOf(panel(n)));
    closeButton(n)->click();
    // Back on the menu, whose button of the screen stays green.
    EXPECT_TRUE(w().menuButton(0)->isVisible());
    EXPECT_FALSE(panel(n)->isVisible());
    EXPECT_EQ(toolkit::BackColor(w().menuButton(n)), kGreen);
  }
}

TEST_F(AnaMenuTest, OpeningAScreenBringsItsPickListToTheFrontWithoutShowingIt) {
  struct Case {
    int screen;
    const char* front;
  };
  // The order matters: screens 0 and 3 want the account list in front, then 1 and 4 the stock
  // list, so the opening of screen 1 has to swap the two.
  for (Case c : {Case{0, "CariDBList"}, Case{3, "CariDBList"}, Case{1, "StokDBList"},
                 Case{4, "StokDBList"}}) {
    open(c.screen);
    const QObjectList& order = w().children();
    QWidget* list = find(QString::fromLatin1(c.front));
    QWidget* other =
        find(QString::fromLatin1(c.front) == "CariDBList" ? "StokDBList" : "CariDBList");
    // The list must lie above the other list, the panel and the keyboard, or one of them could
    // cover it once it is shown.
    EXPECT_GT(order.indexOf(list), order.indexOf(other)) << c.screen;
    EXPECT_GT(order.indexOf(list), order.indexOf(panel(c.screen)));
    EXPECT_GT(order.indexOf(list), order.indexOf(deck().keyboardPanel()));
    // Raising a widget does not show it: the list waits in front, hidden.
    EXPECT_FALSE(list->isVisible());
    closeButton(c.screen)->click();
  }
}

TEST_F(AnaMenuTest, TheScreenLastClosedKeepsItsButtonGreenUntilAnotherIsPressed) {
  open(2);
  closeButton(2)->click();
  EXPECT_EQ(toolkit::BackColor(w().menuButton(2)), kGreen);
  // Opening another screen, not closing this one, is what takes the green from button 2.
  open(5);
  EXPECT_EQ(toolkit::BackColor(w().menuButton(2)), kYellow);
  EXPECT_EQ(toolkit::BackColor(w().menuButton(5)), kGreen);
}

TEST_F(AnaMenuTest, BackupButtonOpensNoScreenAndIsYellowAgainAfterwards) {
  w().menuButton(6)->click();
  for (int n = 0; n < 6; ++n) EXPECT_FALSE(panel(n)->isVisible());
  EXPECT_FALSE(deck().keyboardPanel()->isVisible());
  // The click is recorded like that of a screen's button, yet the colour goes back to yellow,
  // unlike the green that a screen's button keeps.
  EXPECT_EQ(w().lastMenuButton(), 6);
  EXPECT_EQ(toolkit::BackColor(w().menuButton(6)), kYellow);
}

// A journal whose header is zeroed (its save committed, its removal lost) holds nothing to
// undo: "Yedek Al" removes it and archives the file, with no advice to restart.
TEST_F(AnaMenuTest, BackupRemovesAFinishedJournalAndGoesOn) {
  const QString stok = folder_.path() + "/DataStok.Mdb";
  jet::TableSchema table{"DataStok", {jet::Column{"StokKod", jet::ColumnType::kText, 20}}, {}, 0};
  ASSERT_TRUE(jet::Database::Create(stok.toStdString(), {table}).ok());
  QFile journal(stok + "-journal");
  ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
  journal.write(QByteArray(4132, '\0'));
  // Closing writes out the buffered bytes, so the backup finds the whole journal on disk.
  journal.close();
  w().menuButton(6)->click();
  // The ASSERT guards the index below, and exactly one message means that no second one, such as
  // advice to restart, was given.
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith("Yedek alındı: ")) << messages_[0];
  EXPECT_FALSE(QFile::exists(stok + "-journal"));
  // The search covers all levels below DataYedek, so the test does not depend on how the archives
  // are sorted into folders.
  QDirIterator archives(folder_.path() + "/DataYedek", {"*.ZIP"}, QDir::Files,
                        QDirIterator::Subdirectories);
  EXPECT_TRUE(archives.hasNext()) << "no archive was made";
}

TEST_F(AnaMenuTest, CloseButtonOfTheMenuClosesTheWindow) {
  // A screen is opened and closed first, so the menu's close button is tried after use and not
  // just on a fresh window.
  open(1);
  closeButton(1)->click();
  w().menuButton(7)->click();
  EXPECT_FALSE(w().isVisible());
}

TEST_F(AnaMenuTest, ActivationPutsThePanelsTopsBackAndRunsTheHooks) {
  int hooks = 0;
  deck().addActivationHook([&] { ++hooks; });
  // Each panel gets a top of its own, panel 3 for example 43, so every one of them has to be moved
  // back to reach 0.
  for (int n = 0; n < 6; ++n) panel(n)->move(0, 40 + n);
  // A second window of this same program takes the activation away; coming back from it counts as
  // an activation of the main window.
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  QApplication::setActiveWindow(&w());
  EXPECT_EQ(hooks, 1);
  for (int n = 0; n < 6; ++n) EXPECT_EQ(panel(n)->y(), 0) << n;
}

TEST_F(AnaMenuTest, ComingBackFromAnotherApplicationIsNoActivation) {
  int hooks = 0;
  deck().addActivationHook([&] { ++hooks; });
  panel(2)->move(0, 40);
  // With a null active window no window of this program is active, which is the difference from
  // the test above. The hook must not run and the panel must stay at 40.
  QApplication::setActiveWindow(nullptr);  // the user switched to another program
  QApplication::setActiveWindow(&w());
  EXPECT_EQ(hooks, 0);
  EXPECT_EQ(panel(2)->y(), 40);
}

TEST_F(AnaMenuTest, OpenHooksRunLastWithTheScreenOpened) {
  QList<screens::Screen> opened;
  bool panelShownThen = false;
  deck().addOpenHook([&](screens::Screen screen) {
    opened << screen;
    // Read inside the hook, because the panel is hidden again by the time the checks below run.
    panelShownThen = deck().panel(screen)->isVisible();
  });
  open(4);
  closeButton(4)->click();
  w().menuButton(6)->click();
  // One entry in the list proves that neither the close button nor the backup button ran the hook.
  EXPECT_EQ(opened, QList<screens::Screen>{screens::Screen::kStockMovements});
  EXPECT_TRUE(panelShownThen);
}

// Every screen puts its own controls back when any screen's close button is pressed.
TEST_F(AnaMenuTest, CloseButtonPutsEveryScreensControlsBack) {
  const QStringList enabledOnes = {"Cmd0(0)", "Cmd0(1)", "Cmd1(0)", "Cmd1(1)"};
  auto* toggle = find<QPushButton>("cmd41");
  auto* sale = find<QLabel>("Label4(0)");
  auto* purchase = find<QLabel>("Label4(1)");
  auto* picture = find<QLabel>("Picture1");
  ASSERT_TRUE(toggle && sale && purchase && picture);

  open(3);
  // From here each control is given the opposite of its closed state, so every check after the
  // click would fail if closing left that control alone.
  for (const QString& name : enabledOnes) find(name)->setEnabled(true);
  toggle->setText("Alış");
  toolkit::SetBackColor(sale, kYellow);
  toolkit::SetBackColor(purchase, kGreen);
  QPixmap pixels(4, 4);
  pixels.fill(Qt::blue);
  picture->setPixmap(pixels);

  closeButton(3)->click();

  for (const QString& name : enabledOnes) EXPECT_FALSE(find(name)->isEnabled()) << name;
  EXPECT_EQ(toggle->text(), "Satış");
  EXPECT_EQ(toolkit::BackColor(sale), kGreen);
  EXPECT_EQ(toolkit::BackColor(purchase), kYellow);
  EXPECT_TRUE(picture->pixmap().isNull());
  EXPECT_EQ(toolkit::BackColor(w().menuButton(3)), kGreen) << "the menu's colours stay";
}

TEST_F(AnaMenuTest, KeyboardPanelAndPickListsSitAtTheirDesignPlaces) {
  EXPECT_EQ(deck().keyboardPanel()->objectName(), "PeronKlv");
  EXPECT_EQ(deck().keyboardPanel()->geometry(),
            QRect(toolkit::Px(210), toolkit::Px(5340), toolkit::Px(14865), toolkit::Px(5025)));
  for (const char* name : {"CariDBList", "StokDBList"}) {
    QWidget* list = find(QString::fromLatin1(name));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parentWidget(), &w()) << "a control of the window, not of a panel";
    // Both lists share one place, which is why their stacking order matters. They end at 30 + 4515
    // = 4545 twips, above the search box at 4590 and the keyboard at 5340, so typing goes on while
    // a list is up.
    EXPECT_EQ(list->geometry(),
              QRect(toolkit::Px(240), toolkit::Px(30), toolkit::Px(13815), toolkit::Px(4515)));
  }
  // The field that each list shows to the user: the two lists share their place and size but not
  // this.
  EXPECT_EQ(deck().cariList().displayField(), "Unvan");
  EXPECT_EQ(deck().stokList().displayField(), "StokAd");
}

}  // namespace
}  // namespace shell
