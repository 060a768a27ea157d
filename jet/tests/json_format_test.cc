// The normalized JSON forms that the reference dumps use, case by case.
#include "json_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace jet::tool {
namespace {

std::string Json(const Value& v) {
  std::string out;
  AppendJsonValue(v, out);
  return out;
}

// A double is written with the fewest digits that read back as it. A float is judged as a float:
// 0.1f gives 0.1, and the literal 16777217.0f has already rounded to 16777216. Plain digits run
// from 0.000001 up to 1e20, while 1e-7 and 1e21 take an exponent. JSON has no number for NaN or
// infinity, so they become strings.
TEST(JsonFormat, NumbersAreWrittenAsJavaScriptWritesThem) {
  struct Case {
    Value value;
    const char* json;
  } cases[] = {
      {444.555, "444.555"},
      {100.0, "100"},
      {1e-7, "1e-7"},
      {1e21, "1e+21"},
      {1e20, "100000000000000000000"},
      {0.000001, "0.000001"},
      {-0.0, "0"},
      {126.60000000000001, "126.60000000000001"},
      {12.34, "12.34"},
      {-0.05, "-0.05"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1234567.8, "1234567.8"},
      {9999999999999.99, "9999999999999.99"},
      {0.01, "0.01"},
      {1.5e300, "1.5e+300"},
      {-2.5e-10, "-2.5e-10"},
      {std::nan(""), "\"NaN\""},
      {-std::numeric_limits<double>::infinity(), "\"-Infinity\""},
      {0.1f, "0.1"},
      {16777217.0f, "16777216"},
      {3.4028235e38f, "3.4028235e+38"},
      {-5217292288.0f, "-5217292300"},
      {1.0e10f, "10000000000"},
      {123456789.0f, "123456790"},
      {int64_t(-32768), "-32768"},
      {true, "true"},
      {Null{}, "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(Json(c.value), c.json);
}

// Amounts with up to two decimals, and their neighbouring doubles, read back as the same
// double in the shortest fixed form (the form JavaScript uses at these sizes).
TEST(JsonFormat, AmountsAreTheShortestFormThatReadsBack) {
  uint64_t seed = 12345;
  for (int n = 0; n < 200000; ++n) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    const int64_t cents = int64_t(seed >> 20) % 1000000000000000 - 500000000000000;
    double v = double(cents) / 100;
    if (n % 3 == 1) v = std::nextafter(v, 1e300);
    if (n % 3 == 2) v = std::nextafter(v, -1e300);
    // Near zero the fixed form can need hundreds of digits, more than buf holds.
    if (std::fabs(v) < 0.01) continue;
    char buf[64];
    // Without a precision, to_chars picks the shortest digits that read back as v. It writes no
    // terminator, hence the range up to res.ptr.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    ASSERT_EQ(FormatJsNumber(v), std::string(buf, res.ptr)) << cents << " (" << n % 3 << ")";
  }
}

// The whole part moves the date, and the fraction is added as a time of day whatever the sign:
// -1.25 is one day before 1899-12-30, then a quarter day forward, 06:00. So -0.5 and 0.5 both mean
// noon on 1899-12-30.
TEST(JsonFormat, DatesCountDaysFrom1899WithAccessNegativeTimes) {
  struct Case {
    double days;
    const char* text;
  } cases[] = {
      {27293.0, "1974-09-21T00:00:00"},     {-1.25, "1899-12-29T06:00:00"},
      {-0.5, "1899-12-30T12:00:00"},        {2958101.0, "9999-01-01T00:00:00"},
      {-50976.0, "1760-06-05T00:00:00"},    {0.5 + 1.0 / 86400000 * 123, "1899-12-30T12:00:00.123"},
      {1.0 - 1e-12, "1899-12-31T00:00:00"},  // rounds into the next day
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.days), c.text) << c.days;
}

TEST(JsonFormat, ExactDecimalsForCurrencyAndNumeric) {
  EXPECT_EQ(FormatCurrency(62300), "6.2300");
  EXPECT_EQ(FormatCurrency(-100), "-0.0100");
  EXPECT_EQ(FormatCurrency(0), "0.0000");
  // The minimum has no positive counterpart in int64_t, so negating it first would overflow.
  EXPECT_EQ(FormatCurrency(std::numeric_limits<int64_t>::min()), "-922337203685477.5808");
  Decimal d;
  d.magnitude = {1, 0, 0};
  d.negative = true;
  EXPECT_EQ(FormatDecimal(d), "-1");
  d.scale = 3;
  EXPECT_EQ(FormatDecimal(d), "-0.001");
  d.magnitude = {0, 0, 0};
  EXPECT_EQ(FormatDecimal(d), "0.000") << "negative zero loses its sign";
  // All 96 bits set is 2^96 - 1. That {1, 0, 0} prints as 1 shows the lowest word comes first.
  d = Decimal{false, 28, 0, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}};
  EXPECT_EQ(FormatDecimal(d), "79228162514264337593543950335");
}

TEST(JsonFormat, GuidBinaryAndStrings) {
  Guid g;
  // Byte i is i * 17, from 0x00 and 0x11 up to 0xFF, so the text shows the order: the first three
  // groups come out byte-reversed, the last eight bytes as stored.
  for (int i = 0; i < 16; ++i) g.bytes[size_t(i)] = uint8_t(i * 17);
  EXPECT_EQ(Json(g), "\"{33221100-5544-7766-8899-AABBCCDDEEFF}\"");
  EXPECT_EQ(Json(Bytes{}), "\"\"");
  EXPECT_EQ(Json(Bytes{'a', 'b', 'c', 'd'}), "\"YWJjZA==\"");
  EXPECT_EQ(Json(std::string("a\"\\\b\f\n\r\t\x01\x1f/\x7f")),
            "\"a\\\"\\\\\\b\\f\\n\\r\\t\\u0001\\u001f/\x7f\"");
  EXPECT_EQ(Json(std::string("\xe2\x80\xa8 \xc2\x85 ş")), "\"\xe2\x80\xa8 \xc2\x85 ş\"")
      << "U+2028 and U+0085 stay raw";
  EXPECT_EQ(Json(std::string("x\xed\xa0\x80y")), "\"x\\ud800y\"") << "an unpaired surrogate";
}

}  // namespace
}  // namespace jet::tool
