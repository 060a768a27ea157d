// The next picture number: after the counter, past every number a stock item holds and
// every number whose picture file exists in any letter case.
#include "camera/picture_numbers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <climits>

namespace camera {
namespace {

TEST(PictureNumbers, NextNumberPassesOverNumbersInUseAndExistingFiles) {
  const struct {
    const char* what;
    int counter;
    std::set<int> inUse;
    QStringList files;
    int next;
  } cases[] = {
      {"nothing taken", 0, {}, {}, 1},
      {"held by items", 0, {1, 2}, {}, 3},
      {"file in another case", 0, {1, 2}, {"resim3.JPG"}, 4},
      {"counter set back", 6, {}, {"Resim7.Jpg", "Resim9.jpg"}, 8},
      {"not picture files", 5, {6}, {"Resim7.jpg.tmp", "Resim7.png", "Resim07.jpg"}, 7},
      {"numbers below the counter", 10, {3}, {"Resim4.jpg"}, 11},
      {"after the largest number", INT_MAX - 1, {1}, {"Resim2147483647.jpg"}, 2},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    for (const QString& name : c.files) {
      QFile file(dir.filePath(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.what;
    }
    EXPECT_EQ(NextPictureNumber(dir.path(), c.counter, c.inUse), c.next) << c.what;
  }
}

}  // namespace
}  // namespace camera
