// Values from screen boxes into columns (the Turkish number format, "" and NULL), and
// values back into box texts.
#include <gtest/gtest.h>

#include <QDateTime>
#include <cmath>

#include "store/store_error.h"
#include "store/value_text.h"
#include "value_convert.h"

namespace store {
namespace {

// The column is named "Fiyat" so the refusal test can look for that name in the error. The default
// size of 8 is used below for double, currency and date columns; the other types pass their own.
jet::Column Col(jet::ColumnType type, uint16_t size = 8) { return {"Fiyat", type, size}; }

// The comma is the decimal sign and the dot groups thousands, so "1.234" is 1234 and not 1.234.
// Either side of the comma may be empty, as in "12," and ",5", and a space may follow the sign.
TEST(NumberConversion, AcceptsEveryTextTheNumberBoxesKeep) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"12,", 12},         {"1.234", 1234},
      {"1.234,5", 1234.5}, {"-3", -3},
      {" 7 ", 7},          {",5", 0.5},
      {"0,25", 0.25},      {"+4", 4},
      {"- 2,5", -2.5},     {"1.234.567,89", 1234567.89},
  };
  for (const auto& c : cases) {
    const jet::Value v = ToColumnValue(QString::fromUtf8(c.text), Col(jet::ColumnType::kDouble));
    // A wrong alternative must end the test here, since std::get<double> would throw on it.
    ASSERT_TRUE(std::holds_alternative<double>(v)) << c.text;
    EXPECT_DOUBLE_EQ(std::get<double>(v), c.value) << c.text;
  }
}

TEST(NumberConversion, RefusesTextsThatAreNotNumbers) {
  // A dot never stands for the decimal sign: "12." and ".5" are refused although "12," and ",5"
  // pass. A lone "," has no digit on either side and is refused too.
  for (const char* text : {"abc", "12a", "1,2,3", "12.", ".5", "1..2", "--3", "3-", "1e5", ","}) {
    try {
      ToColumnValue(QString::fromUtf8(text), Col(jet::ColumnType::kDouble));
      ADD_FAILURE() << text << " was accepted";
    } catch (const StoreError& e) {
      EXPECT_TRUE(e.message().contains(u"sayı"_qs)) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains(u"Fiyat"_qs));
    }
  }
}

TEST(NumberConversion, WholeNumberColumnsRoundHalvesToEvenAndCheckRange) {
  const jet::Column lng = Col(jet::ColumnType::kLong, 4);
  EXPECT_EQ(std::get<int64_t>(ToColumnValue(u"2,5"_qs, lng)), 2);
  EXPECT_EQ(std::get<int64_t>(ToColumnValue(u"3,5"_qs, lng)), 4);
  EXPECT_EQ(std::get<int64_t>(ToColumnValue(u"-7"_qs, lng)), -7);
  EXPECT_THROW(ToColumnValue(u"3.000.000.000"_qs, lng), StoreError);
  EXPECT_THROW(ToColumnValue(u"256"_qs, Col(jet::ColumnType::kByte, 1)), StoreError);
}

// The scaled field counts ten-thousandths, so 0,1 becomes 1000. A fifth decimal is rounded half to
// even: 0,00005 is 0.5 units and gives 0, while 0,00015 is 1.5 units and gives 2. Binary doubles
// cannot hold these ties exactly.
TEST(NumberConversion, CurrencyKeepsTheTypedDigitsExactly) {
  const jet::Column money = Col(jet::ColumnType::kCurrency);
  EXPECT_EQ(std::get<jet::Currency>(ToColumnValue(u"0,1"_qs, money)).scaled, 1000);
  EXPECT_EQ(std::get<jet::Currency>(ToColumnValue(u"-1.234,5678"_qs, money)).scaled, -12345678);
  EXPECT_EQ(std::get<jet::Currency>(ToColumnValue(u"0,00005"_qs, money)).scaled, 0);  // to even
  EXPECT_EQ(std::get<jet::Currency>(ToColumnValue(u"0,00015"_qs, money)).scaled, 2);
}

// The column type decides what an empty text means, and blanks alone count as empty in a number
// column. A null QVariant stays null even in a text column.
TEST(EmptyAndNull, EmptyTextIsZeroLengthTextButNoValueInNumberAndDateColumns) {
  const jet::Value text = ToColumnValue(QString(""), Col(jet::ColumnType::kText, 100));
  ASSERT_TRUE(std::holds_alternative<std::string>(text));
  EXPECT_EQ(std::get<std::string>(text), "");
  EXPECT_TRUE(jet::IsNull(ToColumnValue(QString(""), Col(jet::ColumnType::kDouble))));
  EXPECT_TRUE(jet::IsNull(ToColumnValue(QString("  "), Col(jet::ColumnType::kLong, 4))));
  EXPECT_TRUE(jet::IsNull(ToColumnValue(QString(""), Col(jet::ColumnType::kDateTime))));
  EXPECT_TRUE(jet::IsNull(ToColumnValue(QVariant(), Col(jet::ColumnType::kText, 100))));
  // Back out: no value and a zero-length text both show as "", but stay apart as values.
  EXPECT_TRUE(ToVariant(jet::Null{}).isNull());
  EXPECT_FALSE(ToVariant(std::string()).isNull());
  EXPECT_EQ(ValueText(ToVariant(jet::Null{})), "");
}

TEST(TextColumns, RefuseTextLongerThanTheColumn) {
  // The size is in bytes at two per character, so 10 allows five letters, and the refusal message
  // must quote 5, not 10.
  const jet::Column code{"CariKod", jet::ColumnType::kText, 10};  // 5 characters
  EXPECT_NO_THROW(ToColumnValue(u"ĞÜŞİÇ"_qs, code));
  try {
    ToColumnValue(u"ĞÜŞİÇÖ"_qs, code);
    ADD_FAILURE();
  } catch (const StoreError& e) {
    EXPECT_EQ(e.message(), u"'CariKod' alanı en çok 5 karakter alır."_qs);
  }
}

TEST(ValueTexts, ShowNumbersInTheTurkishGeneralFormat) {
  EXPECT_EQ(ValueText(1234.5), "1234,5");
  EXPECT_EQ(ValueText(-3.0), "-3");
  // The sum is 0.30000000000000004 as a double, so the text must be rounded to fewer digits than
  // the value carries.
  EXPECT_EQ(ValueText(0.1 + 0.2), "0,3");
  EXPECT_EQ(ValueText(0.00001), "0,00001");  // never an exponent
  EXPECT_EQ(ValueText(QVariant::fromValue(0.5f)), "0,5");
  // This value does not fit in 32 bits, and it comes out without the grouping dots that typed
  // input may contain.
  EXPECT_EQ(ValueText(QVariant::fromValue<qlonglong>(4000000000LL)), "4000000000");
  EXPECT_EQ(ValueText(u"O'Neil"_qs), "O'Neil");
  EXPECT_EQ(ValueText(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), "05.03.2024 14:07:09");
}

TEST(Dates, RoundTripThroughTheFileForm) {
  const QDateTime t(QDate(2026, 12, 16), QTime(2, 30, 15));
  // 02:30:15 is not an exact binary fraction of a day, so the way back has to land on the same
  // whole second for this equality to hold.
  EXPECT_EQ(FromJetDate(ToJetDate(t)), t);
  // Noon on 31 December 1899 is 1.5, which puts day 0 at midnight on 30 December 1899.
  EXPECT_DOUBLE_EQ(ToJetDate(QDateTime(QDate(1899, 12, 31), QTime(12, 0))).days, 1.5);
  const jet::Value typed =
      ToColumnValue(u"16.12.2026 02:30:15"_qs, Col(jet::ColumnType::kDateTime));
  EXPECT_EQ(FromJetDate(std::get<jet::DateTime>(typed)), t);
  EXPECT_THROW(ToColumnValue(u"dün"_qs, Col(jet::ColumnType::kDateTime)), StoreError);
}

}  // namespace
}  // namespace store
