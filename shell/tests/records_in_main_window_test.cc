// The screens inside the real main window: its menu opens them, its keyboard types, its
// close button resets them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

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

class InMainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    DataFiles files;
    files.accounts = {Account("A1", "Ali", "555"), Account("B1", "Bora")};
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

}  // namespace
}  // namespace shell
