// Numeric text as the number boxes keep it, and reading it back as a number.
#include <gtest/gtest.h>

#include "records/numbers.h"

namespace records {
namespace {

TEST(NumericText, WhatNumberBoxesKeep) {
  struct Case {
    const char* text;
    bool numeric;
    double value;
  };
  // Dots group thousands and the comma marks decimals: "1.234,5" gives 1234.5, while "1.2" and
  // "12.34" fail for want of three digits after the dot. Spaces may stand outside the number or
  // after its sign, not between digits.
  const Case cases[] = {
      {"12", true, 12},     {"-3", true, -3},      {"+4", true, 4},           {"12,", true, 12},
      {",5", true, 0.5},    {"1.234", true, 1234}, {"1.234,5", true, 1234.5}, {" 0 ", true, 0},
      {"0532 ", true, 532}, {"- 3", true, -3},     {"12a", false, 0},         {"1.2", false, 0},
      {",", false, 0},      {"-", false, 0},       {"1,2,3", false, 0},       {"12.34", false, 0},
      {"1 2", false, 0},    {"١٢", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(IsNumericText(text), c.numeric);
    const auto number = ReadNumber(text);
    // Ends the test on a mismatch, so *number below is not read from an empty optional.
    ASSERT_EQ(number.has_value(), c.numeric);
    if (c.numeric) {
      EXPECT_DOUBLE_EQ(*number, c.value);
    }
  }
}

TEST(NumericText, EmptyIsNotNumericButReadsAsZero) {
  EXPECT_FALSE(IsNumericText(""));
  // Compares the optional itself, so a result without a value fails too.
  EXPECT_EQ(ReadNumber(""), 0.0);
  EXPECT_EQ(ReadNumber("   "), 0.0);
}

}  // namespace
}  // namespace records
