// Values to and from PostgreSQL's text forms: dates come back to the microsecond (what a
// double holds of a time of day near the year 9999 is coarser), amounts and doubles equal,
// under any process locale (the program runs under tr_TR, where "," is the decimal point).
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "sql_values.h"

namespace pgsql {
namespace {

TEST(SqlValuesTest, DatesGoAndComeBackEqual) {
  struct Case {
    double days;
    const char* text;
  };
  const Case cases[] = {
      {0, "1899-12-30 00:00:00.000000"},
      {1.5, "1899-12-31 12:00:00.000000"},
      {-1.25, "1899-12-29 06:00:00.000000"},  // the fraction's sign follows the day's
      {44564 + (10 * 3600 + 15 * 60 + 7) / 86400.0, "2022-01-03 10:15:07.000000"},
      {2958465 + 86399 / 86400.0, "9999-12-31 23:59:59.000000"},
      {-657434, "0100-01-01 00:00:00.000000"},
  };
  for (const Case& c : cases) {
    const std::string text = DateTimeText(jet::DateTime{c.days});
    EXPECT_EQ(text.substr(0, 19), std::string(c.text).substr(0, 19));
    const auto back = DateTimeFromText(text);
    ASSERT_TRUE(back.ok()) << text;
    EXPECT_NEAR(back->days, c.days, 1e-9) << text;
    EXPECT_EQ(DateTimeText(*back), text);
  }
  const auto noFraction = DateTimeFromText("2022-01-03 10:15:07");
  ASSERT_TRUE(noFraction.ok());
  EXPECT_EQ(noFraction->days, cases[3].days);
}

TEST(SqlValuesTest, NumbersKeepEveryDigitUnderAnyLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  const std::string saved = old != nullptr ? old : "C";
  std::setlocale(LC_ALL, "tr_TR.UTF-8");
  jet::Column number{"Fiyat", jet::ColumnType::kDouble, 8};
  jet::Column money{"Tutar", jet::ColumnType::kCurrency, 8};
  for (double d : {0.1, 1.5, -1234567.891, 1e-300, 123456789012345678.0, 0.30000000000000004}) {
    const auto text = ToParam(jet::Value(d));
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text->value().find(','), std::string::npos) << text->value();
    const auto back = FromText(**text, false, number);
    ASSERT_TRUE(back.ok()) << **text;
    EXPECT_EQ(std::get<double>(*back), d) << **text;
  }
  for (int64_t scaled : {int64_t(0), int64_t(12345), int64_t(-5), int64_t(-922337203685477)}) {
    const auto text = ToParam(jet::Value(jet::Currency{scaled}));
    const auto back = FromText(**text, false, money);
    ASSERT_TRUE(back.ok()) << **text;
    EXPECT_EQ(std::get<jet::Currency>(*back).scaled, scaled) << **text;
  }
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(SqlValuesTest, TypesAShopUsesHaveAServerType) {
  EXPECT_EQ(*SqlType({"CariKod", jet::ColumnType::kText, 100}), "character varying(50)");
  EXPECT_EQ(*SqlType({"Tarih", jet::ColumnType::kDateTime, 8}), "timestamp(6) without time zone");
  const auto guid = SqlType({"Kimlik", jet::ColumnType::kGuid, 16});
  ASSERT_FALSE(guid.ok());
  EXPECT_NE(guid.status().message().find("Kimlik"), std::string::npos);
}

}  // namespace
}  // namespace pgsql
