// A USB barcode scanner at the counter: it types the code it reads into the focused search
// box a character every few milliseconds, then Return. Enter takes the entry the list has
// selected, as a double touch would; on the stock screen a code that finds nothing is left
// in the code box for a new item.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "record_screens_driver.h"

namespace records {
namespace {

using screens::Screen;
using shoptest::Account;
using shoptest::DataFiles;
using shoptest::Item;
using shoptest::T;

void Scan(toolkit::TextBox* searchBox, const QString& code) {
  QTest::keyClicks(searchBox, code, Qt::NoModifier, 3);
  QTest::keyClick(searchBox, Qt::Key_Return);
}

TEST(Scanner, EnterTakesTheSelectedEntryOrLeavesANewCodeForANewItem) {
  DataFiles files;
  files.accounts = {Account("1001", "Ali Bakkal"), Account("1002", "Bora Market")};
  files.items = {Item("8690001", T("Şeker 1 kg"), 28, 35), Item("8690002", T("Çay 500 g"), 60, 75)};
  const struct {
    Screen screen;
    const char* code;
    const char* codeBox;  // what the screen's code box holds after Enter
    const char* nameBox;  // and its name box ("" when none was taken)
  } cases[] = {
      {Screen::kCustomers, "1002", "1002", "Bora Market"},
      {Screen::kStockItems, "8690002", "8690002", "Çay 500 g"},
      {Screen::kStockItems, "8690077", "8690077", ""},  // no item has it: a new one
  };
  RecordScreensDriver form(files);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    form.Open(c.screen);
    const bool customers = c.screen == Screen::kCustomers;
    Scan(form.searchBox(c.screen), QString::fromUtf8(c.code));
    EXPECT_EQ(form.Text(customers ? "Text0(0)" : "Text1(0)"), QString::fromUtf8(c.code));
    EXPECT_EQ(form.Text(customers ? "Text0(1)" : "Text1(1)"), QString::fromUtf8(c.nameBox));
    // The next scan lands in the search box again.
    EXPECT_EQ(form.Text(customers ? "KlvTxt(0)" : "KlvTxt(1)"), "");
    EXPECT_EQ(form.state().keyTarget, form.searchBox(c.screen));
    EXPECT_FALSE(form.Shown(customers ? "CariDBList" : "StokDBList"));
    if (QString(c.nameBox).isEmpty()) EXPECT_TRUE(form.Enabled("Cmd1(1)"));  // "Kaydet"
    form.Close();
  }
  EXPECT_TRUE(form.messages.isEmpty()) << form.messages.join("\n").toStdString();
}

}  // namespace
}  // namespace records
