// Reading the stored driver index and picture counter.
#include <gtest/gtest.h>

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
