// The phone boxes take numbers as people write them, a stored number edited at its end is
// stored whole, anything refused is said on the screen, and "Yetkili" takes a name.
#include <gtest/gtest.h>

#include <QPushButton>

#include "record_screens_driver.h"

namespace records {
namespace {

using screens::Screen;
using shoptest::DataFiles;
using shoptest::Null;
using shoptest::ScreenDriver;
using shoptest::T;

void Click(ScreenDriver& form, const char* button) { form.control<QPushButton>(button)->click(); }

DataFiles OneAccount() {
  DataFiles files;
  files.accounts = {
      {T("A1"), T("Ali Usta"), T("Cad. 5"), T("0541 011 11 77"), T("0212 555 12 34\t"), Null()}};
  return files;
}

void TakeA1(ScreenDriver& form) {
  form.Open(Screen::kCustomers);
  form.Type("A");
  ScreenDriver::DoubleClick(form.cariList(), 0);
  ASSERT_EQ(form.Text("Text0(0)"), "A1");
}

// Keys tapped into a taken account's boxes, as they show after each case, and what is
// said about characters refused.
TEST(PhoneBoxes, TakeWhatPhoneNumbersAreWrittenWithAndSayWhatTheyRefuse) {
  struct Case {
    const char* box;
    QStringList keys;  // "Sil" is the delete key; other characters are typed as keys would
    QString shown;
    bool refused;
  };
  const std::vector<Case> cases = {
      // The stored number, two digits deleted, two typed: whole.
      {"Text0(3)", {"Sil", "Sil", "8", "8"}, "0541 011 11 88", false},
      {"Text0(3)", {" ", "/", "2"}, "0541 011 11 77 /2", false},
      {"Text0(3)", {"(", ")", "-", "+"}, "0541 011 11 77()-+", false},
      {"Text0(3)", {"A"}, "0541 011 11 77", true},
      {"Text0(3)", {"Sil", "X", "7"}, "0541 011 11 77", true},
      // A stored TAB stays, and keys after it are judged alone.
      {"Text0(4)", {"5"}, "0212 555 12 34\t5", false},
      {"Text0(4)", {"Ş"}, "0212 555 12 34\t", true},
      // The contact person's name is any text.
      {"Text0(5)", {"A", "Y", "Ş", "E", " ", "K", "A", "Y", "A", "."}, "AYŞE KAYA.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.keys.join("|").toStdString());
    RecordScreensDriver form(OneAccount());
    TakeA1(form);
    form.Touch(c.box);
    form.ExpireNotices();
    for (const QString& key : c.keys) form.Key(key);
    EXPECT_EQ(form.Text(c.box), c.shown);
    if (c.refused) {
      EXPECT_TRUE(form.Notice().contains("alınmadı")) << form.Notice().toStdString();
    } else {
      EXPECT_EQ(form.Notice(), "");
    }
    // "Düzelt" stores what the box shows, read back fresh.
    Click(form, "Cmd0(0)");
    ASSERT_TRUE(form.messages.isEmpty()) << form.messages.join("|").toStdString();
    const auto stored = form.folder().ReadThroughStore("DataCari.Mdb", "DataCari");
    ASSERT_EQ(stored.size(), 1u);
    const int column = c.box[6] - '0';
    EXPECT_EQ(stored[0][column].toString(), c.shown);
  }
}

// Letters moved from the search box into a phone box in new-record mode are refused, and
// the screen says which; a name moved into Yetkili stays.
TEST(PhoneBoxes, NewRecordFocusRuleRefusesLettersVisiblyAndYetkiliTakesAName) {
  RecordScreensDriver form(OneAccount());
  form.Open(Screen::kCustomers);
  form.Type("ZX");  // a miss: new-record mode
  ASSERT_TRUE(form.Enabled("Cmd0(1)"));
  form.Touch("Text0(3)");
  EXPECT_EQ(form.Text("Text0(3)"), "");
  EXPECT_EQ(form.Notice(), "\u201CZX\u201D alınmadı: yalnız rakam, boşluk ve / ( ) - +.");
  form.Touch("KlvTxt(0)");
  form.Type("0532 111 22 33");
  form.Touch("Text0(4)");
  EXPECT_EQ(form.Text("Text0(4)"), "0532 111 22 33");
  form.Touch("KlvTxt(0)");
  form.Type("MEHMET ÖZ");
  form.Touch("Text0(5)");
  EXPECT_EQ(form.Text("Text0(5)"), "MEHMET ÖZ");
  form.Touch("KlvTxt(0)");
  form.Type("B9");
  form.Touch("Text0(0)");
  Click(form, "Cmd0(1)");
  ASSERT_TRUE(form.messages.isEmpty()) << form.messages.join("|").toStdString();
  const auto rows = form.ReadTable("DataCari.Mdb", "DataCari");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][0], T("B9"));
  EXPECT_EQ(rows[1][4], T("0532 111 22 33"));
  EXPECT_EQ(rows[1][5], T("MEHMET ÖZ"));
}

}  // namespace
}  // namespace records
