// The screens inside the real main window: its menu opens them, its keyboard types, its
// close button resets them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <map>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "screens/keyboard.h"
#include "screens/notice_line.h"
#include "screens/pick_list.h"
#include "screens/screen_deck.h"
#include "shell/ana_menu.h"
#include "testing/screen_driver.h"
#include "testing/shop_folder.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace shell {
namespace {

using screens::Screen;
using shoptest::Account;
using shoptest::DataFiles;
using shoptest::Item;
using shoptest::N;
using shoptest::ScreenDriver;
using shoptest::T;

const QString kLongAddress = QStringLiteral(
    "Atatürk Mahallesi, Cumhuriyet Caddesi, Gül Sokak No: 12 Daire: 4, Kat: 2, "
    "Yeşilyurt Apartmanı karşısı, Çarşı içi, Merkez, 06100 Çankaya, Ankara, Türkiye");

// WCAG 2 relative luminance and contrast ratio.
double Luminance(const QColor& c) {
  const auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour filling most of `area` of `image`, and the one standing out most against it.
struct Painted {
  QColor back, ink;
};
Painted PaintedIn(const QImage& image, const QRect& area) {
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
  const auto most = std::max_element(counts.begin(), counts.end(),
                                     [](auto& a, auto& b) { return a.second < b.second; });
  Painted p{QColor(most->first), QColor(most->first)};
  for (const auto& [rgb, n] : counts)
    if (Contrast(QColor(rgb), p.back) > Contrast(p.ink, p.back)) p.ink = QColor(rgb);
  return p;
}

class InMainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    DataFiles files;
    files.accounts = {Account("A1", "Ali", "555"),
                      Account("B1", "Bora"),
                      {T("C1"), T("Cem"), T(kLongAddress.toUtf8().constData())}};
    files.items = {Item("S1", T("Vida"), 1.5, 2, N(7)), Item("S2", T("Somun"), 3, 4)};
    shoptest::WriteDataFiles(dir_.path(), files);
    toolkit::SetMessageHook([this](const QString& text) { messages_ << text; });
    window_ = std::make_unique<AnaMenu>(dir_.path());
    window_->show();
    QApplication::setActiveWindow(window_.get());
  }
  void TearDown() override {
    window_.reset();
    toolkit::SetMessageHook({});
  }
  template <class T = QWidget>
  T* Find(const char* name) {
    return window_->findChild<T*>(QString::fromUtf8(name));
  }
  void DoubleClick(screens::PickList& list, const QString& text) {
    const int row = ScreenDriver::Entries(list).indexOf(text);
    ASSERT_GE(row, 0);
    ScreenDriver::DoubleClick(list, row);
  }

  QTemporaryDir dir_;
  QStringList messages_;
  std::unique_ptr<AnaMenu> window_;
};

TEST_F(InMainWindow, StockTakeFillsTheScreenAndCloseResetsIt) {
  window_->menuClick(1);
  window_->deck().searchBox(Screen::kStockItems)->setText("Vİ");  // the Turkish capital of "i"
  ASSERT_FALSE(window_->deck().stokList().isHidden());
  DoubleClick(window_->deck().stokList(), "Vida");
  EXPECT_EQ(Find<toolkit::TextBox>("Text1(0)")->text(), "S1");
  EXPECT_EQ(Find<toolkit::TextBox>("Text1(2)")->text(), "1,5");
  EXPECT_EQ(Find<QLabel>("Label1(5)")->text(), "7 ");
  EXPECT_EQ(Find<toolkit::TextBox>("Cursortxt")->text(), "Vida");
  EXPECT_EQ(window_->deck().state().keyTarget, window_->deck().searchBox(Screen::kStockItems));
  window_->deck().closeButton(Screen::kStockItems)->click();
  EXPECT_EQ(Find<QLabel>("Label1(5)")->text(), "0 ");
  EXPECT_FALSE(Find("Cmd1(0)")->isEnabled());
  // Reopened, the screen shows no item: "Düzelt" cannot write the blanked boxes anywhere.
  window_->menuClick(1);
  EXPECT_EQ(Find<toolkit::TextBox>("Text1(1)")->text(), "");
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(InMainWindow, CustomerTakeAndEditSave) {
  window_->menuClick(0);
  window_->deck().searchBox(Screen::kCustomers)->setText("B");
  DoubleClick(window_->deck().cariList(), "B1");
  ASSERT_EQ(Find<toolkit::TextBox>("Text0(1)")->text(), "Bora");
  Find<toolkit::TextBox>("Text0(2)")->setText("Cumhuriyet Cad. 5");
  Find<QPushButton>("Cmd0(0)")->click();
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();
  window_->menuClick(0);
  window_->deck().searchBox(Screen::kCustomers)->setText("B");
  DoubleClick(window_->deck().cariList(), "B1");
  EXPECT_EQ(Find<toolkit::TextBox>("Text0(2)")->text(), "Cumhuriyet Cad. 5");
}

// The pick list over the dark red panel: its entries read at 4.5:1 or better, computed from
// the palette the list paints with, and the chosen entry stands out from the others.
TEST_F(InMainWindow, PickListEntriesAreReadableAndTheChosenOneIsMarked) {
  window_->menuClick(0);
  window_->deck().searchBox(Screen::kCustomers)->setText("B");
  screens::PickList& list = window_->deck().cariList();
  ASSERT_FALSE(list.isHidden());
  ASSERT_EQ(list.selectedText(), "B1");
  const QPalette palette = list.palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    EXPECT_GE(Contrast(palette.color(group, QPalette::Text), palette.color(group, QPalette::Base)),
              4.5);
    EXPECT_GE(Contrast(palette.color(group, QPalette::HighlightedText),
                       palette.color(group, QPalette::Highlight)),
              4.5);
    EXPECT_GE(
        Contrast(palette.color(group, QPalette::Highlight), palette.color(group, QPalette::Base)),
        3.0)
        << "the chosen entry is clearly marked";
  }

  // What the list really paints uses those colours.
  QCoreApplication::processEvents();
  const QImage image = list.viewport()->grab().toImage();
  const int chosen = list.selectedRow();
  for (int row = 0; row < list.model()->rowCount(); ++row) {
    SCOPED_TRACE(row);
    const QRect area = list.visualRect(list.model()->index(row, 0)) & image.rect();
    const Painted painted = PaintedIn(image, area);
    EXPECT_EQ(painted.back.rgb(),
              palette.color(row == chosen ? QPalette::Highlight : QPalette::Base).rgb());
    EXPECT_GE(Contrast(painted.ink, painted.back), 4.5);
  }
}

// A long address shows from its start over the box's lines after a take; typing at its end
// shows the line being typed.
TEST_F(InMainWindow, ALongAddressWrapsAndShowsItsStartAfterATake) {
  window_->menuClick(0);
  window_->deck().searchBox(Screen::kCustomers)->setText("C");
  DoubleClick(window_->deck().cariList(), "C1");
  auto* address = Find<toolkit::TextBox>("Text0(2)");
  ASSERT_EQ(address->text(), kLongAddress);
  const QStringList shown = address->shownLines();
  ASSERT_GE(shown.size(), 2);
  EXPECT_TRUE(kLongAddress.startsWith(shown.join(QString()))) << shown.join("|").toStdString();
  EXPECT_TRUE(shown.front().startsWith("Atatürk"));

  ASSERT_TRUE(toolkit::RequestFocus(address));
  window_->deck().keyboard().typeText("X");
  EXPECT_TRUE(address->shownLines().last().endsWith("TürkiyeX"))
      << address->shownLines().join("|").toStdString();
}

// What is greyed out still reads at 4.5:1: the code box while an account is shown, and the
// disabled buttons on their yellow, measured from the palette and from what is painted.
TEST_F(InMainWindow, DisabledBoxesAndButtonsStayReadable) {
  window_->menuClick(0);
  window_->deck().searchBox(Screen::kCustomers)->setText("B");
  DoubleClick(window_->deck().cariList(), "B1");
  auto* code = Find<toolkit::TextBox>("Text0(0)");
  ASSERT_FALSE(code->isEnabled());
  EXPECT_GE(Contrast(code->palette().color(QPalette::Disabled, QPalette::Text),
                     code->palette().color(QPalette::Disabled, QPalette::Base)),
            4.5);
  auto* newAccount = Find<QPushButton>("Cmd0(1)");
  ASSERT_FALSE(newAccount->isEnabled());
  QCoreApplication::processEvents();
  for (QWidget* w : std::initializer_list<QWidget*>{code, newAccount}) {
    SCOPED_TRACE(w->objectName().toStdString());
    const QImage image = w->grab().toImage();
    const Painted painted = PaintedIn(image, image.rect().adjusted(4, 4, -4, -4));
    EXPECT_GE(Contrast(painted.ink, painted.back), 4.5)
        << painted.ink.name().toStdString() << " on " << painted.back.name().toStdString();
    EXPECT_LT(Contrast(painted.ink, painted.back), 15.0) << "greyer than the enabled black";
  }
}

// A sale on the movement screen is confirmed as the other screens' saves are: a line that
// needs no tap and goes by its timer.
TEST_F(InMainWindow, ASaleIsConfirmedWithoutATap) {
  std::function<void()> expire;
  window_->deck().noticeLine().setTimer(
      [&](int, std::function<void()> expired) { expire = std::move(expired); });
  window_->menuClick(4);
  toolkit::TextBox* search = window_->deck().searchBox(Screen::kStockMovements);
  QTest::mouseClick(Find("Label4(0)"), Qt::LeftButton);
  search->setText("B");
  Q_EMIT window_->deck().cariList().chosen();
  QTest::mouseClick(Find("Label4(1)"), Qt::LeftButton);
  search->setText("V");
  Q_EMIT window_->deck().stokList().touched();
  Q_EMIT window_->deck().stokList().chosen();
  ASSERT_TRUE(toolkit::RequestFocus(Find<toolkit::TextBox>("Text4(2)")));
  window_->deck().keyboard().typeText("2");
  auto* save = Find<QPushButton>("Cmd4(1)");
  ASSERT_TRUE(save->isEnabled());
  save->click();
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join("|").toStdString();
  auto* notice = Find<QLabel>("Bildirim");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isVisible());
  EXPECT_EQ(notice->text().trimmed(), "Kaydedildi.");
  ASSERT_TRUE(expire);
  expire();
  EXPECT_FALSE(notice->isVisible());
}

}  // namespace
}  // namespace shell
