// A take shows the stored record whole and "Düzelt" writes back only what the user changed:
// texts the number rule would not let anyone type, and columns without a value, stay as the
// file holds them; a renamed item stays the item the screen shows.
#include <gtest/gtest.h>

#include <iostream>

#include <QPushButton>

#include "record_screens_driver.h"

namespace records {
namespace {

using screens::Screen;
using shoptest::DataFiles;
using shoptest::N;
using shoptest::Null;
using shoptest::ScreenDriver;
using shoptest::T;

void Click(ScreenDriver& form, const char* button) { form.control<QPushButton>(button)->click(); }

void TakeAccount(ScreenDriver& form, const QString& typed) {
  form.Open(Screen::kCustomers);
  form.Type(typed);
  ScreenDriver::DoubleClick(form.cariList(), 0);
}

DataFiles AccountWrittenElsewhere() {
  DataFiles files;
  // Adres and Telefon hold no value at all, as another program may leave them.
  files.accounts = {{T("A1"), T("Ali Usta"), Null(), T("0532 111 22 33"), Null(), T("Ayşe Kaya")}};
  return files;
}

// The independent readers find in the file exactly what the screen stored.
void ExpectOraclesAgree(RecordScreensDriver& form, const QString& file, const QString& table) {
  std::string why;
  if (!shoptest::ShopFolder::OraclesInstalled(&why)) {
    std::cout << "not checked by the independent readers: " << why << "\n";
    return;
  }
  EXPECT_EQ(form.folder().OracleDifference(file, table), "") << table.toStdString();
}

TEST(EditKeepsStored, TakeShowsTextsWholeAndEditWritesOnlyTheChangedColumn) {
  RecordScreensDriver form(AccountWrittenElsewhere());
  TakeAccount(form, "A");
  EXPECT_EQ(form.Text("Text0(3)"), "0532 111 22 33");
  EXPECT_EQ(form.Text("Text0(5)"), "Ayşe Kaya");
  form.Touch("Text0(4)");
  form.Type("212");
  Click(form, "Cmd0(0)");
  ASSERT_TRUE(form.messages.isEmpty()) << form.messages.join("|").toStdString();

  const shoptest::Row expected = {T("A1"),  T("Ali Usta"), Null(), T("0532 111 22 33"),
                                  T("212"), T("Ayşe Kaya")};
  EXPECT_EQ(form.ReadTable("DataCari.Mdb", "DataCari"), std::vector<shoptest::Row>{expected});
  const auto stored = form.folder().ReadThroughStore("DataCari.Mdb", "DataCari");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_TRUE(stored[0][2].isNull());
  EXPECT_EQ(stored[0][3].toString(), "0532 111 22 33");
  EXPECT_EQ(stored[0][5].toString(), "Ayşe Kaya");
  EXPECT_EQ(form.folder().Export("DataCari.Mdb", "DataCari"),
            QStringList{R"(["A1","Ali Usta",null,"0532 111 22 33","212","Ayşe Kaya"])"});
  ExpectOraclesAgree(form, "DataCari.Mdb", "DataCari");
}

// The box rules judge the keys the user taps after a take, never the text the take put into
// the box: deleting from the end of a stored phone number keeps what is left, a digit
// typed after it stays, a letter goes again; the contact person takes any text.
TEST(EditKeepsStored, BoxRulesJudgeOnlyWhatIsTypedAfterATake) {
  struct Case {
    const char* box;
    QStringList keys;
    QString shown;
  };
  const std::vector<Case> cases = {
      {"Text0(3)", {"4"}, "0532 111 22 334"},
      {"Text0(3)", {"A"}, "0532 111 22 33"},
      {"Text0(3)", {"Sil", "Sil"}, "0532 111 22 "},
      {"Text0(3)", {"Sil", "Sil", "9"}, "0532 111 22 9"},
      {"Text0(5)", {"A"}, "Ayşe KayaA"},
      {"Text0(5)", {"Sil", "Sil", "Sil", "Sil", "Sil", "Sil", "Sil", "Sil", "Sil", "7"}, "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.keys.join(",").toStdString());
    RecordScreensDriver form(AccountWrittenElsewhere());
    TakeAccount(form, "A");
    form.Touch(c.box);
    for (const QString& key : c.keys) form.Key(key);
    EXPECT_EQ(form.Text(c.box), c.shown);
    Click(form, "Cmd0(0)");
    const auto rows = form.ReadTable("DataCari.Mdb", "DataCari");
    ASSERT_EQ(rows.size(), 1u);
    const int column = c.box == std::string("Text0(3)") ? 3 : 5;
    EXPECT_EQ(rows[0][column], jet::Value(c.shown.toStdString()));
    EXPECT_EQ(rows[0][2], jet::Value(jet::Null{})) << "the untouched address stays empty";
  }
}

// A stock item renamed with "Düzelt": cost and price the user did not touch keep their
// stored values (none, for the cost), and the screen stays on the item, so the next key
// neither searches for the old name nor offers to save the code a second time.
TEST(EditKeepsStored, RenamedItemKeepsUntouchedNumbersAndStaysShown) {
  DataFiles files;
  files.items = {{T("S1"), T("Vida"), Null(), N(2.5), N(7), N(0), N(0), Null()}};
  RecordScreensDriver form(files);
  form.Open(Screen::kStockItems);
  form.Type("V");
  ScreenDriver::DoubleClick(form.stokList(), 0);
  ASSERT_EQ(form.Text("Text1(1)"), "Vida");
  form.Type("Civata");
  form.Touch("Text1(1)");
  ASSERT_EQ(form.Text("Text1(1)"), "Civata");
  Click(form, "Cmd1(0)");
  ASSERT_TRUE(form.messages.isEmpty()) << form.messages.join("|").toStdString();

  const shoptest::Row renamed = {T("S1"), T("Civata"), Null(), N(2.5), N(7), N(0), N(0), Null()};
  EXPECT_EQ(form.ReadTable("DataStok.Mdb", "DataStok"), std::vector<shoptest::Row>{renamed});
  const auto stored = form.folder().ReadThroughStore("DataStok.Mdb", "DataStok");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_TRUE(stored[0][2].isNull());
  EXPECT_EQ(stored[0][3].toDouble(), 2.5);
  EXPECT_EQ(form.folder().Export("DataStok.Mdb", "DataStok"),
            QStringList{R"(["S1","Civata",null,2.5,7,0,0,null])"});
  ExpectOraclesAgree(form, "DataStok.Mdb", "DataStok");

  form.Type("5");  // the next key is a value for the item's boxes
  EXPECT_FALSE(form.Enabled("Cmd1(1)")) << "new-item mode after a rename";
  EXPECT_TRUE(form.Enabled("Cmd1(0)"));
  EXPECT_EQ(form.Text("Text1(0)"), "S1");
  form.Touch("Text1(3)");
  Click(form, "Cmd1(1)");
  Click(form, "Cmd1(0)");
  const auto rows = form.ReadTable("DataStok.Mdb", "DataStok");
  ASSERT_EQ(rows.size(), 1u) << "one row per code";
  EXPECT_EQ(rows[0][3], jet::Value(5.0));
  EXPECT_EQ(rows[0][1], jet::Value(std::string("Civata")));
}

}  // namespace
}  // namespace records
