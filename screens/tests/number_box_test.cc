// Re-formatting the number boxes of the amount screens and showing the amount.
#include "screens/number_box.h"

#include <gtest/gtest.h>

namespace screens {
namespace {

// A typed dot counts as grouping and is placed anew, so "1.23" becomes "123"; a third decimal is
// rounded with carry, so "0,999" becomes "1,00"; a trailing comma stays, and "12a" comes back
// unchanged.
TEST(FormatNumberTextTest, KeepsGroupingAndAtMostTwoTypedDecimals) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"1", "1"},          {"12", "12"},       {"123", "123"},    {"1234", "1.234"},
      {"1.23", "123"},     {"12,", "12,"},     {"12,5", "12,5"},  {"12,56", "12,56"},
      {"12,567", "12,57"}, {"05", "5"},        {"0", "0"},        {"12a", "12a"},
      {"12,0", "12,0"},    {"12,05", "12,05"}, {"0,999", "1,00"}, {"1234,", "1.234,"},
      {"-0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const QString shown = FormatNumberText(QString::fromUtf8(c.typed));
    EXPECT_EQ(shown, QString::fromUtf8(c.shown));
    // The result goes in again as input: "1.234" must return as "1.234", its dot read as grouping
    // and not as a decimal point.
    EXPECT_EQ(FormatNumberText(shown), shown) << "formatting twice changes the text";
  }
}

TEST(FormatAmountTest, GroupsAndShowsTwoDecimals) {
  EXPECT_EQ(FormatAmount(37.5), "37,50");
  EXPECT_EQ(FormatAmount(0), "0,00");
  // Negative zero compares equal to 0 but carries a sign bit, which plain number formatting can
  // print as a minus.
  EXPECT_EQ(FormatAmount(-0.0), "0,00");
  EXPECT_EQ(FormatAmount(1234567.891), "1.234.567,89");
}

}  // namespace
}  // namespace screens
