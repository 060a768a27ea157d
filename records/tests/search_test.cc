// The search of the search boxes and the pick lists' reactions, driven through the real
// widgets over real data files.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "record_screens_driver.h"
#include "store/record_set.h"

namespace records {
namespace {

using screens::Screen;
using shoptest::Account;
using shoptest::DataFiles;
using shoptest::Item;
using shoptest::L;
using shoptest::N;
using shoptest::Null;
using shoptest::Row;
using shoptest::ScreenDriver;
using shoptest::T;

DataFiles Accounts(std::vector<Row> rows) {
  DataFiles files;
  files.accounts = std::move(rows);
  return files;
}

DataFiles Items(std::vector<Row> rows) {
  DataFiles files;
  files.items = std::move(rows);
  return files;
}

TEST(Search, CodeBeatsNameAndListsCodesInCodeOrder) {
  RecordScreensDriver form(
      Accounts({Account("K2", "Zeynep"), Account("K1", "Kemal"), Account("M3", "Kerem")}));
  form.Open(Screen::kCustomers);
  form.Type("K");
  screens::PickList& list = form.cariList();
  EXPECT_TRUE(form.Shown("CariDBList"));
  EXPECT_EQ(list.displayField(), "CariKod");
  EXPECT_EQ(form.state().listKeyField, "CariKod");
  EXPECT_EQ(ScreenDriver::Entries(list), QStringList({"K1", "K2", "M3"}));
  EXPECT_EQ(list.selectedText(), "K1");
  EXPECT_TRUE(form.Shown("UpCmd0(0)"));
  EXPECT_TRUE(form.Shown("UpCmd0(1)"));
  EXPECT_FALSE(form.Shown("ExitCmd(0)"));
  EXPECT_TRUE(form.messages.isEmpty());
}

TEST(Search, NamesAfterCodeHitSelectTheFirstMatchInTheOrderShown) {
  // In code order "Kerem" (K1) comes before "Kemal" (M3); in name order it is the other
  // way round. A search finds in the order the list then shows, whatever order the list
  // showed before.
  RecordScreensDriver form(
      Accounts({Account("K1", "Kerem"), Account("K2", "Zeynep"), Account("M3", "Kemal")}));
  form.Open(Screen::kCustomers);
  form.Type("K");
  ASSERT_EQ(form.cariList().displayField(), "CariKod");
  form.Type("E");
  screens::PickList& list = form.cariList();
  EXPECT_EQ(list.displayField(), "Unvan");
  EXPECT_EQ(ScreenDriver::Entries(list), QStringList({"Kemal", "Kerem", "Zeynep"}));
  EXPECT_EQ(list.selectedText(), "Kemal");
  EXPECT_EQ(list.selectedRow(), 0);
  form.Open(Screen::kCustomers);
  form.searchBox(Screen::kCustomers)->setText("KER");
  EXPECT_EQ(list.selectedText(), "Kerem");
}

// The list selects the very row the search found, and that row is the data source's current
// record: among texts that differ only in Turkish letter case, the first in the order shown
// (the collator's, ties in storage order), for codes and names alike.
TEST(Search, SelectsTheRowFoundAmongTurkishTies) {
  RecordScreensDriver form(
      Accounts({Account("C3", "ILIK"), Account("C1", "Ilık"), Account("C2", "ılık"),
                Account("C4", "ılık"), Account("B1", "İnce"), Account("B2", "ince")}));
  struct Case {
    const char* typed;
    const char* selected;
    const char* code;  // of the current record
  } cases[] = {
      {"ıl", "ılık", "C2"},  // the lower-case ılık stored first of the two
      {"IL", "ılık", "C2"},  // I is the capital of ı
      {"İN", "ince", "B2"},  // İ is the capital of i
      {"in", "ince", "B2"},  // the collator puts the lower case first
      {"C", "C1", "C1"},     // codes, in code order
      {"C3", "C3", "C3"},    // the whole code
  };
  screens::PickList& list = form.cariList();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    form.Open(Screen::kCustomers);
    form.Type(QString::fromUtf8(c.typed));
    ASSERT_TRUE(form.Shown("CariDBList"));
    EXPECT_EQ(list.selectedText(), QString::fromUtf8(c.selected));
    const auto set = form.host().dataCari().Recordset();
    EXPECT_EQ(set->AbsolutePosition(), list.selectedRow());
    EXPECT_EQ(set->Field("CariKod").toString(), QString::fromUtf8(c.code));
  }
}

TEST(Search, MissOnCustomerScreenEntersNewRecordMode) {
  RecordScreensDriver form(Accounts({Account("K1", "Kerem")}));
  form.Open(Screen::kCustomers);
  form.Type("K");
  ASSERT_TRUE(form.Shown("CariDBList"));
  form.Type("X");
  EXPECT_FALSE(form.Shown("CariDBList"));
  EXPECT_TRUE(form.Shown("ExitCmd(0)"));
  EXPECT_TRUE(form.Enabled("Cmd0(1)"));
  EXPECT_FALSE(form.Enabled("Cmd0(0)"));
  EXPECT_TRUE(form.Enabled("Text0(0)"));
}

TEST(Search, MissOnStockScreenEntersNewRecordModeAndEmptiesCursor) {
  RecordScreensDriver form(Items({Item("S1", T("Vida"), 1, 2, N(5))}));
  form.Open(Screen::kStockItems);
  form.Type("V");
  ASSERT_TRUE(form.Shown("StokDBList"));
  ScreenDriver::DoubleClick(form.stokList(), 0);
  ASSERT_EQ(form.Text("Cursortxt"), "Vida");
  ASSERT_EQ(form.control<QLabel>("Label1(5)")->text(), "5 ");
  // As a take of another item elsewhere leaves it: typing searches again.
  form.Box("Cursortxt")->setText("x");
  form.Type("Q");
  EXPECT_FALSE(form.Shown("StokDBList"));
  EXPECT_TRUE(form.Shown("ExitCmd(1)"));
  EXPECT_TRUE(form.Enabled("Cmd1(1)"));
  EXPECT_FALSE(form.Enabled("Cmd1(0)"));
  EXPECT_TRUE(form.Enabled("Text1(0)"));
  EXPECT_EQ(form.Text("Cursortxt"), "");
  EXPECT_EQ(form.control<QLabel>("Label1(5)")->text(), "0 ");
}

TEST(Search, HitOnStockScreenSwitchesToEditButtonsAndHidesPicture) {
  RecordScreensDriver form(Items({Item("S1", T("Vida"))}));
  form.Open(Screen::kStockItems);
  form.Type("V");
  EXPECT_TRUE(form.Shown("StokDBList"));
  EXPECT_FALSE(form.Enabled("Cmd1(1)"));
  EXPECT_TRUE(form.Enabled("Cmd1(0)"));
  EXPECT_FALSE(form.Shown("Picture1"));
  EXPECT_TRUE(form.Shown("UpCmd1(1)"));
  EXPECT_FALSE(form.Shown("ExitCmd(1)"));
}

TEST(Search, OtherScreensDoNotSearch) {
  RecordScreensDriver form(Accounts({Account("A1", "Ali")}));
  form.Open(Screen::kCarriedOverStock);
  form.Type("A");
  EXPECT_FALSE(form.Shown("CariDBList"));
  EXPECT_EQ(form.cariList().displayField(), "Unvan");
}

// Quotes and wildcards in the typed text match only themselves.
TEST(Search, ApostrophesAndWildcardsAreFoundLiterally) {
  RecordScreensDriver form(Accounts(
      {Account("A1", "ABC"), Account("A2", "O'Brien"), Account("A3", "%50"), Account("A4", "[x]"),
       Account("A5", "#7"), Account("A6", "*yıldız"), Account("A7", "?soru")}));
  form.Open(Screen::kCustomers);
  struct Case {
    QString typed;
    bool found;
    QString selected;
  };
  const std::vector<Case> cases = {
      {"O'", true, "O'Brien"}, {"%", true, "%50"},     {"[", true, "[x]"},
      {"#", true, "#7"},       {"*", true, "*yıldız"}, {"?", true, "?soru"},
      {"A*", false, ""},       {"_", false, ""},       {"'", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    form.searchBox(Screen::kCustomers)->setText(QString());
    form.Box("KlvTxt(0)")->setText(c.typed);
    EXPECT_EQ(form.Shown("CariDBList"), c.found);
    if (c.found) {
      EXPECT_EQ(form.cariList().selectedText(), c.selected);
    }
  }
  // An entry holding an apostrophe is located and taken like any other.
  form.Box("KlvTxt(0)")->setText("O'");
  const int row = ScreenDriver::Entries(form.cariList()).indexOf("O'Brien");
  ASSERT_GE(row, 0);
  ScreenDriver::DoubleClick(form.cariList(), row);
  EXPECT_EQ(form.Text("Text0(1)"), "O'Brien");
  EXPECT_EQ(form.Text("Text0(0)"), "A2");
  EXPECT_TRUE(form.messages.isEmpty());
}

TEST(Search, TurkishCaseAndOrder) {
  RecordScreensDriver form(Accounts(
      {Account("1", "ılık"), Account("2", "İnci"), Account("3", "iyi"), Account("4", "Irmak"),
       Account("5", "Çam"), Account("6", "Cam"), Account("7", "Şeker"), Account("8", "Su"),
       Account("9", "Öz"), Account("10", "Oya")}));
  form.Open(Screen::kCustomers);
  form.Type("I");  // capital dotless I: ı and I, not i and İ
  screens::PickList& list = form.cariList();
  ASSERT_TRUE(form.Shown("CariDBList"));
  EXPECT_EQ(ScreenDriver::Entries(list), QStringList({"Cam", "Çam", "ılık", "Irmak", "İnci", "iyi",
                                                      "Oya", "Öz", "Su", "Şeker"}));
  EXPECT_EQ(list.selectedText(), "ılık");
  form.Key("Sil");
  form.Type("İ");
  EXPECT_EQ(list.selectedText(), "İnci");
  form.Key("Sil");
  form.Type("Ş");
  EXPECT_EQ(list.selectedText(), "Şeker");
}

TEST(Search, StepPastTheEndAndBack) {
  RecordScreensDriver form(
      Accounts({Account("A1", "Ali"), Account("A2", "Ayşe"), Account("A3", "Aslı")}));
  form.Open(Screen::kCustomers);
  form.Type("A");  // code hit: codes in code order, A1 selected
  screens::PickList& list = form.cariList();
  auto* next = form.control<QPushButton>("UpCmd0(1)");
  auto* previous = form.control<QPushButton>("UpCmd0(0)");
  next->click();
  EXPECT_EQ(list.selectedText(), "A2");
  next->click();
  EXPECT_EQ(list.selectedText(), "A3");
  next->click();  // past the last: nothing to show, the selection stays
  EXPECT_EQ(list.selectedText(), "A3");
  next->click();
  EXPECT_EQ(list.selectedText(), "A3");
  previous->click();  // back onto the last record
  EXPECT_EQ(list.selectedText(), "A3");
  previous->click();
  EXPECT_EQ(list.selectedText(), "A2");
  previous->click();
  previous->click();
  previous->click();
  EXPECT_EQ(list.selectedText(), "A1");
  next->click();
  EXPECT_EQ(list.selectedText(), "A1");
  EXPECT_TRUE(form.messages.isEmpty());
}

// The entry a search selects is the current record: ↓ and ↑, on the step buttons or typed
// on a hardware keyboard into the search box, go on from it, whether the search found a
// code or a name, on either screen.
TEST(Search, StepsGoOnFromTheEntryTheSearchSelected) {
  DataFiles files;
  files.accounts = {Account("A1", "Ali"), Account("B1", "Bora"), Account("C1", "Cem"),
                    Account("D1", "Deniz"), Account("E1", "Ece")};
  files.items = {Item("S1", T("Ayna")), Item("S2", T("Bardak")), Item("S3", T("Çaydanlık")),
                 Item("S4", T("Ütü"))};
  const struct {
    Screen screen;
    const char* typed;
    const char* found;
    const char* next;
    const char* previous;
    bool keys;
  } cases[] = {
      {Screen::kCustomers, "C", "C1", "D1", "B1", false},        // a code
      {Screen::kCustomers, "DEN", "Deniz", "Ece", "Cem", true},  // a name
      {Screen::kStockItems, "ÇAY", "Çaydanlık", "Ütü", "Bardak", false},
      {Screen::kStockItems, "S2", "S2", "S3", "S1", true},
  };
  RecordScreensDriver form(files);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    form.Open(c.screen);
    form.Type(QString::fromUtf8(c.typed));
    const bool customers = c.screen == Screen::kCustomers;
    screens::PickList& list = customers ? form.cariList() : form.stokList();
    ASSERT_EQ(list.selectedText(), QString::fromUtf8(c.found));
    const auto step = [&](bool down) {
      if (c.keys) {
        QTest::keyClick(form.searchBox(c.screen), down ? Qt::Key_Down : Qt::Key_Up);
      } else {
        form.control<QPushButton>(
                QString(customers ? "UpCmd0(%1)" : "UpCmd1(%1)").arg(down ? 1 : 0))
            ->click();
      }
    };
    step(true);
    EXPECT_EQ(list.selectedText(), QString::fromUtf8(c.next));
    step(false);
    step(false);
    EXPECT_EQ(list.selectedText(), QString::fromUtf8(c.previous));
    // The search text stays as typed: the arrows step, they do not edit.
    EXPECT_EQ(form.Text(customers ? "KlvTxt(0)" : "KlvTxt(1)"), QString::fromUtf8(c.typed));
  }
  EXPECT_TRUE(form.messages.isEmpty());
}

TEST(Search, TakeActsOnTheTouchedEntryAmongEqualTexts) {
  RecordScreensDriver form(
      Accounts({Account("A1", "Ali", "111"), Account("A2", "Ali", "222"), Account("B1", "Bora")}));
  form.Open(Screen::kCustomers);
  form.Type("AL");  // names only
  ASSERT_EQ(form.cariList().displayField(), "Unvan");
  ASSERT_EQ(ScreenDriver::Entries(form.cariList()), QStringList({"Ali", "Ali", "Bora"}));
  ScreenDriver::DoubleClick(form.cariList(), 1);
  EXPECT_EQ(form.Text("Text0(0)"), "A2");
  EXPECT_EQ(form.Text("Text0(3)"), "222");
  EXPECT_FALSE(form.Shown("CariDBList"));
  EXPECT_FALSE(form.Shown("UpCmd0(0)"));
  EXPECT_TRUE(form.Shown("ExitCmd(0)"));
  EXPECT_EQ(form.Text("KlvTxt(0)"), "");
  EXPECT_FALSE(form.Enabled("Cmd0(1)"));
  EXPECT_TRUE(form.Enabled("Cmd0(0)"));
  EXPECT_FALSE(form.Enabled("Text0(0)"));
}

TEST(Search, StockClickPointsMovementsAtTheTouchedItem) {
  DataFiles files;
  files.items = {Item("S1", T("Vida")), Item("S2", T("Vida"))};
  files.movements = {
      {T("Ali"), T("Vida"), N(1), N(2), N(1), N(2), jet::DateTime{45000}, L(1), T("S1")},
      {T("Ali"), T("Vida"), N(3), N(2), N(1), N(6), jet::DateTime{45001}, L(1), T("S2")},
      {T("Can"), T("Vida"), N(4), N(2), N(1), N(8), jet::DateTime{44999}, L(0), T("S2")},
  };
  RecordScreensDriver form(files);
  form.Open(Screen::kStockItems);
  form.Type("V");
  ScreenDriver::Click(form.stokList(), 1);
  const auto movements = form.host().dataStokHar().Recordset();
  ASSERT_EQ(movements->RecordCount(), 2);
  EXPECT_EQ(movements->Field("CariUnvan").toString(), "Can");  // ordered by Tarih
}

TEST(Search, AfterATakeTypingDoesNotSearchUntilAnotherItemIsCurrent) {
  RecordScreensDriver form(Items({Item("S1", T("Vida")), Item("S2", T("Vida Uzun"))}));
  form.Open(Screen::kStockItems);
  form.Type("V");
  ScreenDriver::DoubleClick(form.stokList(), 0);
  ASSERT_EQ(form.Text("Cursortxt"), "Vida");
  EXPECT_EQ(form.Notice(), "");
  form.Type("12");
  EXPECT_FALSE(form.Shown("StokDBList"));
  EXPECT_EQ(form.Text("KlvTxt(1)"), "12");
  // The user sees that the text waits to be placed into a box, not searched for.
  EXPECT_TRUE(form.Notice().startsWith("Aranmıyor")) << form.Notice().toStdString();
  form.ExpireNotices();
  EXPECT_EQ(form.Notice(), "");
}

TEST(Search, StockItemWithoutNameDoesNotBlockTheSearch) {
  RecordScreensDriver form(Items({Item("S1", Null()), Item("S2", T("Vida"))}));
  form.Open(Screen::kStockItems);  // the nameless item is current, Cursortxt is empty
  form.Type("V");
  EXPECT_TRUE(form.Shown("StokDBList"));
  EXPECT_EQ(form.stokList().selectedText(), "Vida");
}

TEST(Search, EmptyTableMissesWithoutMessage) {
  RecordScreensDriver form(DataFiles{});
  form.Open(Screen::kCustomers);
  form.Type("A");
  EXPECT_FALSE(form.Shown("CariDBList"));
  EXPECT_TRUE(form.Enabled("Cmd0(1)"));
  form.Open(Screen::kStockItems);
  form.Type("A");
  EXPECT_FALSE(form.Shown("StokDBList"));
  EXPECT_TRUE(form.Enabled("Cmd1(1)"));
  EXPECT_TRUE(form.messages.isEmpty());
}

TEST(Search, MissingDatabaseFileGivesEmptyListsAndASaveReportsIt) {
  DataFiles files;
  files.createCari = false;
  files.createStok = false;
  RecordScreensDriver form(files);
  form.Open(Screen::kCustomers);
  form.Type("A");
  EXPECT_FALSE(form.Shown("CariDBList"));
  EXPECT_TRUE(ScreenDriver::Entries(form.cariList()).isEmpty());
  EXPECT_TRUE(form.messages.isEmpty());
  form.Touch("Text0(1)");
  ASSERT_EQ(form.Text("Text0(1)"), "A");
  form.control<QPushButton>("Cmd0(1)")->click();
  EXPECT_EQ(form.messages.size(), 1);
  EXPECT_EQ(form.Text("Text0(1)"), "A");  // what was typed stays
  EXPECT_TRUE(form.Enabled("Cmd0(1)"));   // and can be saved again
}

// A keystroke queued while a search refreshes runs a second search inside the first; the
// screen ends as the later search leaves it.
TEST(Search, KeystrokeQueuedDuringRefreshEndsInLaterSearchState) {
  RecordScreensDriver form(Accounts({Account("K1", "Zeynep"), Account("M1", "Kemal")}));
  form.Open(Screen::kCustomers);
  QTimer::singleShot(0, form.window(), [&] { form.Type("E"); });
  form.Type("K");  // code hit on K1; the queued "E" makes "KE", which begins only Kemal
  screens::PickList& list = form.cariList();
  EXPECT_EQ(form.Text("KlvTxt(0)"), "KE");
  EXPECT_TRUE(form.Shown("CariDBList"));
  EXPECT_EQ(list.displayField(), "Unvan");
  EXPECT_EQ(form.state().listKeyField, "Unvan");
  EXPECT_EQ(list.selectedText(), "Kemal");
}

}  // namespace
}  // namespace records
