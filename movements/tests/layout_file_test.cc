// The layout file's lines: invariant widths, truth values, CR LF, damaged lines and writes
// that cannot happen.
#include "layout_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include "layout_file_io.h"

namespace movements {
namespace {

// Seven digits count across the decimal point: 12345.678 keeps two decimals as 12345.68, while
// 123456789 is rounded to 123456800, with zeros filling the places and no exponent.
TEST(LayoutFileTest, WidthsAreInvariantWithSevenSignificantDigits) {
  struct Case {
    float width;
    const char* text;
  } cases[] = {
      {1500, "1500"},
      {1507.5f, "1507.5"},
      {0, "0"},
      {-3, "-3"},
      {0.25f, "0.25"},
      {1234.567f, "1234.567"},
      {12345.678f, "12345.68"},
      {123456789.f, "123456800"},
      {14805, "14805"},
      {2685.3333f, "2685.333"},
  };
  // Turkish writes the decimal sign as a comma, which is also what separates width from truth
  // value in a line, so a localized 1507,5 would split in the wrong place.
  QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));  // no "," may sneak in
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatInvariantWidth(c.width), QString::fromLatin1(c.text));
  }
}

// Spaces around either field are accepted, but the # marks are required. A negative width is
// refused here even though FormatInvariantWidth will write one.
TEST(LayoutFileTest, LinesReadAsWidthAndTruthValueOrNotAtAll) {
  struct Case {
    const char* line;
    std::optional<LayoutLine> read;
  } cases[] = {
      {"1500,#TRUE#", LayoutLine{1500, true}},
      {"1507.5,#FALSE#", LayoutLine{1507.5f, false}},
      {" 900 , #TRUE# ", LayoutLine{900, true}},
      {"0,#FALSE#", LayoutLine{0, false}},
      {"1500", std::nullopt},
      {"1500,TRUE", std::nullopt},
      {"abc,#TRUE#", std::nullopt},
      {"1.500,5,#TRUE#", std::nullopt},
      {"-20,#TRUE#", std::nullopt},
      {"1e30,#TRUE#", std::nullopt},
      {"nan,#TRUE#", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A refused line must compare equal to nullopt; a zero width would not do, because "0,#FALSE#"
    // is a valid line.
    EXPECT_EQ(ParseLayoutLine(QString::fromLatin1(c.line)), c.read);
  }
}

TEST(LayoutFileTest, WritesOneCrLfLinePerColumnAndReadsThemBack) {
  QTemporaryDir dir;
  const QString path = dir.filePath("StokHarGrid.Dat");
  const std::vector<LayoutLine> lines = {{1500, true}, {1507.5f, false}, {2685, true}};
  ASSERT_TRUE(WriteLayoutFile(path, lines));
  EXPECT_EQ(ReadBytes(path), QByteArray("1500,#TRUE#\r\n1507.5,#FALSE#\r\n2685,#TRUE#\r\n"));
  // Seven is an upper limit: three stored lines give three entries, with no padding.
  const auto read = ReadLayoutFile(path, 7);
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->size(), 3u);
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ((*read)[i], lines[i]);
}

TEST(LayoutFileTest, ReadsNoMoreLinesThanColumnsAndToleratesDamage) {
  QTemporaryDir dir;
  const QString path = dir.filePath("StokHarGrid.Dat");
  // The first line ends in a bare LF and still reads. The valid 300 line after the long run never
  // gets an entry.
  WriteBytes(path, "100,#TRUE#\nbroken\r\n" + QByteArray(10000, 'x') + "\r\n300,#TRUE#\r\n");
  const auto read = ReadLayoutFile(path, 7);
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->size(), 3u);  // the endless line ends the reading
  EXPECT_EQ((*read)[0], (LayoutLine{100, true}));
  // A damaged line keeps its place as an empty entry, so the entries after it keep their column
  // index.
  EXPECT_FALSE((*read)[1].has_value());
  EXPECT_FALSE((*read)[2].has_value());

  WriteBytes(path, "1,#TRUE#\r\n2,#TRUE#\r\n3,#TRUE#\r\n");
  EXPECT_EQ(ReadLayoutFile(path, 2)->size(), 2u);
  // A missing file gives no list at all, unlike a damaged line, which only empties its own entry.
  EXPECT_FALSE(ReadLayoutFile(dir.filePath("none.Dat"), 7).has_value());
}

TEST(LayoutFileTest, AFailedWriteLeavesTheOldFile) {
  QTemporaryDir dir;
  EXPECT_FALSE(WriteLayoutFile(dir.filePath("missing/StokHarGrid.Dat"), {{1, true}}));
  // A folder in the way of the file: the write fails, nothing is damaged.
  const QString blocked = dir.filePath("blocked");
  ASSERT_TRUE(QDir().mkpath(blocked));
  EXPECT_FALSE(WriteLayoutFile(blocked, {{1, true}}));
  EXPECT_TRUE(QFileInfo(blocked).isDir());
}

}  // namespace
}  // namespace movements
