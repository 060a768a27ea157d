// Reading Turkish number texts under each grouping rule, and writing numbers back as plain
// digits that read as the same value.
#include "store/turkish_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace store {
namespace {

// From strictest to loosest: \"12.34\" is refused by kInThrees and read as 1234 by the other two,
// while \"12.\" is read, as 12, by kIgnored alone.
constexpr NumberRule kInThrees{DigitGrouping::kInThrees};
constexpr NumberRule kBetweenDigits{DigitGrouping::kBetweenDigits};
constexpr NumberRule kIgnored{DigitGrouping::kIgnored};

// A dot only ever groups and the comma is the decimal mark, so \"1.2\" is 12 or nothing, never one
// and a fifth. Spaces around the number or after its sign are allowed, but not between digits, and
// after the comma a dot is refused even by kIgnored, as in \"12,5.\".
TEST(ReadTurkishNumber, EachGroupingRuleAcceptsItsTexts) {
  const std::optional<double> no;
  const struct {
    const char* text;
    std::optional<double> inThrees, betweenDigits, ignored;
  } cases[] = {
      {"0", 0, 0, 0},
      {"12", 12, 12, 12},
      {"-3", -3, -3, -3},
      {"+4", 4, 4, 4},
      {"- 3", -3, -3, -3},
      {" 7 ", 7, 7, 7},
      {"0532 ", 532, 532, 532},
      {"12,", 12, 12, 12},
      {",5", 0.5, 0.5, 0.5},
      {"0,25", 0.25, 0.25, 0.25},
      {"0,00001", 0.00001, 0.00001, 0.00001},
      {"1.234", 1234, 1234, 1234},
      {"1.234,", 1234, 1234, 1234},
      {"1.234,5", 1234.5, 1234.5, 1234.5},
      {"1.234.567,25", 1234567.25, 1234567.25, 1234567.25},
      {"123456789012345", 123456789012345, 123456789012345, 123456789012345},
      // Grouping that is not in threes: the customer and stock boxes keep none of it.
      {"1.2", no, 12, 12},
      {"1.23", no, 123, 123},
      {"12.34", no, 1234, 1234},
      {"1234.567", no, 1234567, 1234567},
      {"12.", no, no, 12},
      {".5", no, no, 5},
      {"1..2", no, no, 12},
      {"1.,5", no, no, 1.5},
      // Not numbers under any rule.
      {",", no, no, no},
      {"-", no, no, no},
      {".", no, no, no},
      {"--3", no, no, no},
      {"3-", no, no, no},
      {"12a", no, no, no},
      {"abc", no, no, no},
      {"1,2,3", no, no, no},
      {"12,5.", no, no, no},
      {"1 2", no, no, no},
      {"1e5", no, no, no},
      {"١٢", no, no, no},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(ReadTurkishNumber(text, kInThrees), c.inThrees);
    EXPECT_EQ(ReadTurkishNumber(text, kBetweenDigits), c.betweenDigits);
    EXPECT_EQ(ReadTurkishNumber(text, kIgnored), c.ignored);
    // Parsing and reading must agree on what counts as a number. They may differ only for a number
    // too large for a double, and this table has none.
    EXPECT_EQ(ParseTurkishNumber(text, kIgnored).has_value(), c.ignored.has_value());
  }
}

TEST(ReadTurkishNumber, EmptyTextIsZeroOnlyWhenTheRuleSaysSo) {
  for (const char* text : {"", "   "}) {
    SCOPED_TRACE(text);
    // Without EmptyText::kZero a blank box is no number; a text of spaces counts as blank too.
    EXPECT_EQ(ReadTurkishNumber(text, kInThrees), std::nullopt);
    EXPECT_EQ(ReadTurkishNumber(text, {DigitGrouping::kInThrees, EmptyText::kZero}), 0.0);
    EXPECT_EQ(ReadTurkishNumber(text, {DigitGrouping::kIgnored, EmptyText::kZero}), 0.0);
  }
}

TEST(ReadTurkishNumber, KeepsTheTypedDigitsAndRefusesWhatNoDoubleHolds) {
  const auto n = ParseTurkishNumber(u"-1.234,50"_qs, kInThrees);
  ASSERT_TRUE(n.has_value());
  EXPECT_TRUE(n->negative);
  // The grouping dot is gone from the whole part, while the fraction keeps its final zero, which a
  // double could not record.
  EXPECT_EQ(n->whole, "1234");
  EXPECT_EQ(n->fraction, "50");
  const QString huge = u"1"_qs + QString(400, u'0');
  // A 1 with 400 zeros is well formed, so parsing keeps its digits; it lies beyond the largest
  // double, about 1.8e308, so reading gives no value instead of infinity.
  EXPECT_TRUE(ParseTurkishNumber(huge, kInThrees).has_value());
  EXPECT_EQ(ReadTurkishNumber(huge, kInThrees), std::nullopt);
}

TEST(FormatTurkishNumber, WritesPlainDigitsWithADecimalComma) {
  const struct {
    double value;
    NumberFormat format;
    const char* shown;
  } cases[] = {
      {0, {}, "0"},
      {-0.0, {}, "0"},
      {-3, {}, "-3"},
      {1234.5, {}, "1234,5"},
      {0.1 + 0.2, {}, "0,3"},
      {-0.25, {}, "-0,25"},
      {0.00001, {}, "0,00001"},
      {2.5e-7, {}, "0,00000025"},
      {1e-20, {}, "0,00000000000000000001"},
      {123456789012345, {}, "123456789012345"},    // 15 digits: whole
      {1234567890123456, {}, "1234567890123460"},  // 16: rounded to 15 significant
      {0.1234567890123456, {}, "0,123456789012346"},
      {999999999999999.5, {}, "1000000000000000"},
      {1e20, {}, "100000000000000000000"},
      {4000000000, {}, "4000000000"},
      {1234567.891, {true, 2}, "1.234.567,89"},
      {37.5, {true, 2}, "37,50"},
      {0.999, {true, 2}, "1,00"},
      {-0.001, {true, 2}, "0,00"},
      {-1234.5, {true, 1}, "-1.234,5"},
      {1234, {true, 0}, "1.234"},
      {123, {true, 0}, "123"},
      {123456, {true, 0}, "123.456"},
      {0.05, {false, 2}, "0,05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(FormatTurkishNumber(c.value, c.format), QString::fromUtf8(c.shown));
  }
}

TEST(FormatTurkishNumber, WhatItShowsReadsBackAsTheSameValue) {
  // Each value here has at most 15 significant digits, so the rounding loses nothing and exact
  // equality can be asked for. The sum 0.1 + 0.2 would fail, as its text 0,3 reads back as a
  // different double.
  for (double value :
       {0.00001, -0.00001, 1e-300, 1.5e300, 123456789012345.0, 0.1, 1234.5, -98765.4321, 0.3}) {
    SCOPED_TRACE(value);
    const QString shown = FormatTurkishNumber(value);
    // An exponent would make the text unreadable, since the reader refuses \"1e5\" under every
    // rule.
    EXPECT_FALSE(shown.contains(u'E') || shown.contains(u'e')) << shown.toStdString();
    for (const NumberRule& rule : {kInThrees, kBetweenDigits, kIgnored}) {
      EXPECT_EQ(ReadTurkishNumber(shown, rule), value);
    }
    // Grouped text is read under the strictest rule, which accepts dots only between proper groups
    // of three. Leaving the decimals open matters for small values: with two fixed decimals 1e-300
    // would show as 0,00 and read back as zero.
    EXPECT_EQ(ReadTurkishNumber(FormatTurkishNumber(value, {true, std::nullopt}), kInThrees),
              value);
  }
}

// Only some visible text is required for infinity and NaN; its wording is left open, and it need
// not read back.
TEST(FormatTurkishNumber, ShowsValuesThatAreNotFiniteWithoutFailing) {
  EXPECT_FALSE(FormatTurkishNumber(std::numeric_limits<double>::infinity()).isEmpty());
  EXPECT_FALSE(FormatTurkishNumber(std::nan("")).isEmpty());
}

}  // namespace
}  // namespace store
