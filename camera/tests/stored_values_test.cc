// Reading the stored driver index and picture counter.
#include <gtest/gtest.h>

#include <cfenv>

#include "half_even.h"
#include "stored_values.h"

namespace camera {
namespace {

TEST(StoredValues, DriverIndexIsTheLeadingNumberRoundedHalfToEven) {
  const struct {
    const char* text;
    int index;
  } cases[] = {
      {"", 0},      {"0", 0},   {"2", 2},  {"1.5", 2},  {"2.5", 2}, {"0.5", 0}, {"3.7", 4},
      {" 3abc", 3}, {"abc", 0}, {"-1", 0}, {"-0.4", 0}, {".5", 0},  {"1,5", 1}, {"99999999999", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadDriverIndex(QString::fromUtf8(c.text)), c.index) << c.text;
  }
}

// The rounding is the camera's own: another rounding mode set elsewhere in the process
// changes no answer, and reading a value leaves that mode as it was.
TEST(StoredValues, RoundingIgnoresAndKeepsTheProcessRoundingMode) {
  const int before = std::fegetround();
  ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
  EXPECT_EQ(ReadDriverIndex(QStringLiteral("2.5")), 2);
  EXPECT_EQ(ReadDriverIndex(QStringLiteral("3.2")), 3);
  EXPECT_EQ(RoundHalfToEven(-1.5), -2);
  EXPECT_EQ(RoundHalfToEven(-2.5), -2);
  EXPECT_EQ(std::fegetround(), FE_UPWARD);
  std::fesetround(before);
}

TEST(StoredValues, PictureCounterIsAWholeNumberOrZero) {
  const struct {
    const char* text;
    int counter;
  } cases[] = {
      {"", 0},
      {"0", 0},
      {"41", 41},
      {" 7 ", 7},
      {"abc", 0},
      {"-5", 0},
      {"4.5", 0},
      {"2147483647", 0},
      {"2147483646", 2147483646},
      {"99999999999", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadPictureCounter(QString::fromUtf8(c.text)), c.counter) << c.text;
  }
}

}  // namespace
}  // namespace camera
