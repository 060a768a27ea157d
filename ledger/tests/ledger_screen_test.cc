// Screen 3 through its real widgets on real data files: an account taken from the customer
// list, collections and payments entered on the on-screen keyboard and stored, the statement
// and balance, "Düzelt" and "Satır Sil", and the input it refuses.
#include <QHeaderView>

#include "jet/database.h"
#include "ledger_driver.h"
#include "store/columns.h"

namespace ledger {
namespace {

using shoptest::DataFiles;
using shoptest::L;
using shoptest::N;
using shoptest::T;

// A moment in March 2026 as the files store it, the month in which the fixture's clock starts (the
// 2nd, 10:15:30).
jet::Value At(int day, int hour, int minute = 0, int second = 0) {
  return StoredDate(QDateTime(QDate(2026, 3, day), QTime(hour, minute, second)));
}

// A StokHareket row: CariUnvan, StokAd, Miktar, Fiyat, gFiyat, Tutar, Tarih, Satis, StokKod.
shoptest::Row Movement(const char* title, double amount, int day, bool sale, const char* code) {
  // The values go by position, in the column order above. One unit is moved, so Fiyat equals
  // Tutar, while gFiyat is half of it and would show in the balance if it were read instead.
  return {T(title),   T("Mal"),        N(1),   N(amount), N(amount / 2), N(amount),
          At(day, 9), L(sale ? 1 : 0), T(code)};
}

// Ahmet Yılmaz starts with a sale of 500 on 1 March and a purchase of 120 on 3 March; Bakkal
// Mehmet's sale of 70 is there to be left out. The clock stands between those two days, so a new
// line has to be sorted in, not just appended.
class LedgerScreenTest : public LedgerFixture {
 protected:
  void SetUp() override {
    DataFiles files;
    files.accounts = {{T("C1"), T("Ahmet Yılmaz")}, {T("C2"), T("Bakkal Mehmet")}};
    files.movements = {Movement("Ahmet Yılmaz", 500, 1, true, "S1"),
                       Movement("Bakkal Mehmet", 70, 1, true, "S2"),
                       Movement("Ahmet Yılmaz", 120, 3, false, "S3")};
    start(files);
    form_->Open(kScreen);
  }
};

TEST_F(LedgerScreenTest, ACollectionAndAPaymentFromEntryToEnd) {
  // "Yeni Kayıt" can be pressed even before an account is taken; the refusal comes as a message
  // when it is clicked.
  EXPECT_TRUE(w<QPushButton>(names::kNew)->isEnabled());
  EXPECT_FALSE(w<QPushButton>(names::kCorrect)->isEnabled());
  takeAccount("Ahm");
  EXPECT_EQ(form_->Text(names::kCode), "C1");
  EXPECT_EQ(w<QLabel>(names::kTitle)->text().trimmed(), "Ahmet Yılmaz");
  EXPECT_TRUE(form_->host().keyboardPanel()->isHidden()) << "the statement shows";
  ASSERT_EQ(rows()->rowCount(), 2) << "the account's own movements, not Bakkal Mehmet's";
  // 500 sold less 120 bought; a positive balance is owed by the account, hence "Borçlu".
  EXPECT_EQ(balance(), "380,00 Borçlu");

  enterLine("125,5", "Nakit");  // on 2 March, between the sale and the purchase
  EXPECT_TRUE(form_->messages.isEmpty()) << form_->messages.join("|").toStdString();
  EXPECT_EQ(form_->Notice(), "Kaydedildi.");
  EXPECT_TRUE(amountBox()->text().isEmpty() || amountBox()->text() == "0");
  // Moves the clock to 7 March, past the purchase, so that the payment becomes the last line.
  now_ = now_.addDays(5);
  enterLine("1000", "", /*collection=*/false);
  // enterLine presses the kind button before and after a payment, so the caption must be back at
  // the collection it started from.
  EXPECT_EQ(w<QPushButton>(names::kKind)->text(), "Tahsilat");

  // 500 sale - 125,50 collected - 120 bought + 1.000 paid out.
  EXPECT_EQ(balance(), "1.254,50 Borçlu");
  ASSERT_EQ(rows()->rowCount(), 4);
  const QStringList kinds = {cell(0, 1), cell(1, 1), cell(2, 1), cell(3, 1)};
  EXPECT_EQ(kinds, QStringList({"Satış", "Tahsilat", "Alış", "Ödeme"}));
  EXPECT_EQ(cell(1, 0), "02.03.26 10:15");
  EXPECT_EQ(cell(1, 2), "125,50");
  EXPECT_EQ(cell(1, 3), "Nakit");
  // 500 - 125,50 = 374,50: the running balance at this line leaves out the later purchase.
  EXPECT_EQ(cell(1, 4), "374,50");
  EXPECT_EQ(cell(3, 4), "1.254,50");

  const auto stored = form_->ReadTable("DataCari.Mdb", "CariHareket");
  ASSERT_EQ(stored.size(), 2u);
  // The seconds are stored although the grid shows the time only to the minute.
  EXPECT_EQ(stored[0], (shoptest::Row{T("C1"), At(2, 10, 15, 30), N(125.5), L(1), T("Nakit")}));
  EXPECT_EQ(stored[1][3], L(0));
  // An explanation left out is stored as an empty text, not as a null.
  EXPECT_EQ(stored[1][4], T(""));
}

TEST_F(LedgerScreenTest, BadInputIsRefusedInTurkishAndStoresNothing) {
  struct Case {
    bool account;
    const char* amount;  // put into the box as it stands
    const char* message;
  };
  const Case cases[] = {
      {false, "50", "Önce listeden bir cari seçin: satır bir cariye yazılır."},
      {true, "0", "Tutar sıfırdan büyük olmalı."},
      {true, "0,00", "Tutar sıfırdan büyük olmalı."},
      {true, "", "Tutar bir sayı değil: \"\"."},
      {true, "on iki", "Tutar bir sayı değil: \"on iki\"."},
      {true, "12,5,3", "Tutar bir sayı değil: \"12,5,3\"."},
      {true, "1.000.000.000.000", "Tutar en çok 999.999.999.999,99 olabilir."},
  };
  for (const Case& c : cases) {
    // Each case starts from a reopened screen and an empty message list, so the comparison below
    // sees the message of this case alone.
    form_->Close();
    form_->Open(kScreen);
    form_->messages.clear();
    if (c.account) takeAccount("Ahm");
    // Set directly, because a letter typed on the keyboard is taken off again and "on iki" would
    // never reach the save.
    amountBox()->setText(QString::fromUtf8(c.amount));
    click(names::kNew);
    EXPECT_EQ(form_->messages, QStringList{QString::fromUtf8(c.message)}) << c.amount;
    EXPECT_TRUE(form_->ReadTable("DataCari.Mdb", "CariHareket").empty()) << c.amount;
  }
}

TEST_F(LedgerScreenTest, TheAmountBoxKeepsANumberAsTheMovementBoxesDo) {
  takeAccount("Ahm");
  EXPECT_TRUE(form_->host().keyboardPanel()->isHidden());
  typeInto(amountBox(), "1234,567");
  EXPECT_FALSE(form_->host().keyboardPanel()->isHidden()) << "a tap on a box brings it back";
  // Thousands are grouped and the third decimal is rounded away: 1234,567 becomes 1.234,57.
  EXPECT_EQ(amountBox()->text(), "1.234,57");
  typeInto(amountBox(), "x");
  EXPECT_EQ(amountBox()->text(), "1.234,57") << "a letter leaves no number: taken off again";
  // The largest amount the screen takes is stored and read back to the kuruş.
  amountBox()->setText(QString());
  typeInto(amountBox(), "999999999999,99");
  click(names::kNew);
  ASSERT_TRUE(form_->messages.isEmpty()) << form_->messages.join("|").toStdString();
  const auto stored = form_->ReadTable("DataCari.Mdb", "CariHareket");
  ASSERT_EQ(stored.size(), 1u);
  // Compared exactly: the amount is about 10^14 kuruş, well under the 2^53 (about 9 x 10^15) up to
  // which a double tells whole numbers apart.
  EXPECT_EQ(stored[0][2], N(999999999999.99));
}

TEST_F(LedgerScreenTest, DuzeltCorrectsTheChosenLineAndSatirSilAsksFirst) {
  takeAccount("Ahm");
  enterLine("100", "ilk");
  now_ = now_.addDays(1);
  enterLine("40", "ikinci");
  ASSERT_EQ(rows()->rowCount(), 4);  // sale 1 March, 100 on 2 March, 40 on 3 March...
  int first = -1;
  // Found by its explanation, as the date order decides the row: "ilk" comes after the sale of 1
  // March, and "ikinci", at 10:15 on 3 March, after the purchase made at 9:00 that day.
  for (int r = 0; r < rows()->rowCount(); ++r)
    if (cell(r, 3) == "ilk") first = r;
  ASSERT_GE(first, 0);
  // The tap alone fills both boxes from the chosen line, which "Düzelt" then overwrites with what
  // they hold.
  tapRow(first);
  EXPECT_TRUE(w<QPushButton>(names::kCorrect)->isEnabled());
  EXPECT_EQ(amountBox()->text(), "100,00");
  EXPECT_EQ(textBox()->text(), "ilk");
  amountBox()->setText(QString());
  typeInto(amountBox(), "150");
  textBox()->setText("düzeltildi");
  click(names::kCorrect);
  ASSERT_TRUE(form_->messages.isEmpty()) << form_->messages.join("|").toStdString();
  EXPECT_EQ(form_->Notice(), "Düzeltme kaydedildi.");
  auto stored = form_->ReadTable("DataCari.Mdb", "CariHareket");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0][2], N(150));
  EXPECT_EQ(stored[0][4], T("düzeltildi"));
  EXPECT_EQ(stored[0][3], L(1)) << "the kind stays";
  EXPECT_EQ(stored[1][2], N(40)) << "the other line is untouched";

  // A movement is no cash line: nothing to correct or delete.
  tapRow(0);
  EXPECT_FALSE(w<QPushButton>(names::kDeleteLine)->isEnabled());

  // Looked up again because the correction has read the statement anew.
  for (int r = 0; r < rows()->rowCount(); ++r)
    if (cell(r, 3) == "ikinci") first = r;
  tapRow(first);
  // The driver gives this answer to the question the screen asks, so it must be set before the
  // click.
  form_->answer = false;
  click(names::kDeleteLine);
  ASSERT_EQ(form_->questions.size(), 1);
  EXPECT_EQ(form_->questions[0],
            "03.03.2026 10:15:30 tarihli 40,00 tutarındaki Tahsilat satırı silinsin mi?");
  EXPECT_EQ(form_->ReadTable("DataCari.Mdb", "CariHareket").size(), 2u) << "answered no";
  form_->answer = true;
  // Clicked without another tap: after a "no" the line must still be chosen.
  click(names::kDeleteLine);
  stored = form_->ReadTable("DataCari.Mdb", "CariHareket");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0][4], T("düzeltildi"));
  // Four lines less the deleted one; the sale, the purchase and the corrected collection remain.
  EXPECT_EQ(rows()->rowCount(), 3);
  EXPECT_FALSE(w<QPushButton>(names::kDeleteLine)->isEnabled())
      << "the deleted line is chosen no more";
}

TEST_F(LedgerScreenTest, AnotherProgramsLineShowsAtTheNextActivation) {
  takeAccount("Ahm");
  ASSERT_EQ(rows()->rowCount(), 2);
  {
    // A second connection to the same file plays the other program. It commits and closes at the
    // end of this block, before the screen reads again.
    auto db = jet::Database::Open(cariFile().toStdString());
    ASSERT_TRUE(db.ok());
    auto tx = (*db)->Begin();
    ASSERT_TRUE(tx.ok());
    ASSERT_TRUE(
        (*tx)->Insert("CariHareket", {T("C1"), At(4, 12), N(80), L(1), T("başka kasa")}).ok());
    ASSERT_TRUE((*tx)->Commit().ok());
  }
  // Until now the screen still shows its last reading; the activation makes it read the files
  // again.
  form_->Activate();
  ASSERT_EQ(rows()->rowCount(), 3);
  // Dated 4 March, the line stands behind the purchase of the 3rd, in the third row.
  EXPECT_EQ(cell(2, 3), "başka kasa");
  EXPECT_EQ(balance(), "300,00 Borçlu") << "500 sold, 120 bought, 80 collected";
}

}  // namespace
}  // namespace ledger
