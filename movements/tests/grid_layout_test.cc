// Centring captions and applying / writing the layout file, on the grid's own model with a
// known measurement: every caption 600 twips wide, a blank 60.
#include "grid_layout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "grid_columns.h"
#include "layout_file_io.h"

namespace movements {
namespace {

// The length of the text is ignored, so a caption measures 600 with or without blanks around it
// and the expected counts below depend only on the column width.
float Measure(const QString& t) { return t == QStringLiteral(" ") ? 60.0f : 600.0f; }

// The padding at width 1500: half the spare room is (1500 - 600) / 2 = 450, and 450 / 60 = 7.5 is
// cut to 7 whole blanks.
const QString kSeven(7, u' ');

// Load and save part ways where no padding applies, at alignment 2 or in a column narrower than
// the caption: load returns the caption with its blanks as they were, save trims them. At width
// 700 the spare half is 50, less than one blank, so save adds none.
TEST(CaptionCentringTest, LoadAndSaveFollowTheirRules) {
  struct Case {
    const char* name;
    bool save;
    const char* caption;
    float width;
    // Read only when `save` is true; CentredOnLoad takes no visibility.
    bool visible;
    // 0 puts the blanks before the caption, 1 puts them after it, 2 adds none.
    int alignment;
    QString expected;
  } cases[] = {
      {"left, s 450, n 7", false, "Fiyat", 1500, true, 0, kSeven + "Fiyat"},
      {"right", false, "Fiyat", 1500, true, 1, "Fiyat" + kSeven},
      {"already padded", false, "       Fiyat", 1500, true, 0, kSeven + "Fiyat"},
      {"alignment 2 untouched", false, " Fiyat  ", 1500, true, 2, " Fiyat  "},
      {"wider caption untouched", false, " Fiyat ", 500, true, 0, " Fiyat "},
      {"no room at all", false, " Fiyat", 600, true, 0, " Fiyat"},
      {"save left", true, "  Fiyat ", 1500, true, 0, kSeven + "Fiyat"},
      {"save right", true, "Fiyat", 1500, true, 1, "Fiyat" + kSeven},
      {"save hidden trims", true, "  Fiyat ", 1500, false, 0, "Fiyat"},
      {"save alignment 2 trims", true, "  Fiyat ", 1500, true, 2, "Fiyat"},
      {"save wider trims", true, "  Fiyat ", 500, true, 0, "Fiyat"},
      {"save less than a blank", true, "Fiyat", 700, true, 0, "Fiyat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString caption = QString::fromUtf8(c.caption);
    EXPECT_EQ(c.save ? CentredOnSave(caption, c.width, c.visible, c.alignment, Measure)
                     : CentredOnLoad(caption, c.width, c.alignment, Measure),
              c.expected);
  }
}

class GridLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running without a folder to write in.
    ASSERT_TRUE(dir_.isValid());
    // Without the fixed measurement the number of blanks would depend on the fonts of the machine.
    grid_.setTextMeasure(Measure);
  }
  QString path() const { return LayoutFilePath(dir_.path()); }
  void writeFile(const QByteArray& bytes) { WriteBytes(path(), bytes); }
  QByteArray readFile() const { return ReadBytes(path()); }
  std::vector<QString> captions() const {
    std::vector<QString> out;
    for (int i = 0; i < grid_.columnCount(); ++i) out.push_back(grid_.column(i).caption);
    return out;
  }

  QTemporaryDir dir_;
  GridColumns grid_;
};

TEST_F(GridLayoutTest, LoadAppliesWidthsVisibilityAndCentredCaptions) {
  writeFile("1500,#TRUE#\r\n1200,#FALSE#\r\n1507.5,#TRUE#\r\n");
  LoadGridLayout(grid_, dir_.path());
  EXPECT_EQ(grid_.column(0).width, 1500.0f);
  EXPECT_EQ(grid_.column(0).caption, kSeven + "Tarih");
  EXPECT_FALSE(grid_.column(1).visible);
  EXPECT_EQ(grid_.column(1).width, 1800.0f) << "a hidden column keeps its width";
  EXPECT_EQ(grid_.column(1).caption, "Stok Kod");
  EXPECT_EQ(grid_.column(2).width, 1507.5f);
  EXPECT_EQ(grid_.column(3).caption, "Miktar") << "columns past the file keep their state";
}

// The second load starts from captions the first has already padded; one that added to those
// blanks would give 14 instead of 7.
TEST_F(GridLayoutTest, LoadingTwiceEqualsLoadingOnce) {
  writeFile(
      "1500,#TRUE#\r\n1500,#TRUE#\r\n2000,#TRUE#\r\n1500,#TRUE#\r\n1500,#TRUE#\r\n"
      "1500,#TRUE#\r\n1500,#TRUE#\r\n");
  LoadGridLayout(grid_, dir_.path());
  const auto once = captions();
  EXPECT_EQ(once[3], "Miktar" + kSeven);  // right-aligned number column
  LoadGridLayout(grid_, dir_.path());
  EXPECT_EQ(captions(), once);
}

// Lines go to columns by position, and an unreadable one still uses up its column. "garbage"
// stands for column 0 and the empty line for column 2, so the width 4 lands on column 6 and the
// last two lines have no column left.
TEST_F(GridLayoutTest, DamagedAndSurplusLinesLeaveColumnsAlone) {
  writeFile(
      "garbage\r\n1500,#TRUE#\r\n\r\n1,#TRUE#\r\n2,#TRUE#\r\n3,#TRUE#\r\n4,#TRUE#\r\n"
      "5,#TRUE#\r\n6,#TRUE#\r\n");
  LoadGridLayout(grid_, dir_.path());
  EXPECT_EQ(grid_.column(0).width, 2685.0f);
  EXPECT_EQ(grid_.column(0).caption, "Tarih");
  EXPECT_EQ(grid_.column(1).width, 1500.0f);
  EXPECT_EQ(grid_.column(2).width, 3690.0f);
  EXPECT_EQ(grid_.column(6).width, 4.0f);
}

TEST_F(GridLayoutTest, CharacterSetIs162AfterEveryLoad) {
  for (bool withFile : {false, true}) {
    SCOPED_TRACE(withFile);
    if (withFile) writeFile("1500,#TRUE#\r\n");
    // Both are set back in each pass, so the pass with a file cannot succeed on what the pass
    // without one left behind.
    grid_.setCellCharset(0);
    grid_.setHeadCharset(0);
    LoadGridLayout(grid_, dir_.path());
    EXPECT_EQ(grid_.cellCharset(), 162);
    EXPECT_EQ(grid_.headCharset(), 162);
  }
}

// The order of the steps matters: a load with a file copies the point size but leaves the family,
// and only the save after it brings the family over.
TEST_F(GridLayoutTest, MeasuringFontTakesTheHeaderFontWithoutItsFaceUntilASave) {
  QFont head = grid_.headFont();
  head.setFamily("DejaVu Sans");
  head.setPointSize(14);
  grid_.setHeadFont(head);
  LoadGridLayout(grid_, dir_.path());
  EXPECT_EQ(grid_.measuringFont().pointSize(), 24) << "no file: nothing copied";
  writeFile("1500,#TRUE#\r\n");
  LoadGridLayout(grid_, dir_.path());
  EXPECT_EQ(grid_.measuringFont().pointSize(), 14);
  EXPECT_TRUE(grid_.measuringFont().bold());
  EXPECT_EQ(grid_.measuringFont().family(), "Times New Roman");
  SaveGridLayout(grid_, dir_.path());
  EXPECT_EQ(grid_.measuringFont().family(), "DejaVu Sans");
}

TEST_F(GridLayoutTest, SaveWritesSevenInvariantLinesAndTheyReadBack) {
  grid_.setWidth(2, 1507.5f);
  grid_.setVisible(4, false);
  grid_.setCaption(0, "   Tarih  ");
  SaveGridLayout(grid_, dir_.path());
  const QByteArray text = readFile();
  EXPECT_EQ(text.count("\r\n"), 7);
  // Seven line feeds give eight pieces, so together with the count above no line ends in a bare
  // line feed.
  EXPECT_EQ(text.split('\n').size(), 8);
  EXPECT_TRUE(text.startsWith("2685,#TRUE#\r\n1800,#TRUE#\r\n1507.5,#TRUE#\r\n"));
  EXPECT_TRUE(text.contains("\r\n1650,#FALSE#\r\n"));
  EXPECT_EQ(grid_.column(4).caption, "Fiyat") << "hidden: trimmed, no blanks";
  EXPECT_EQ(grid_.column(2).caption, kSeven + "Stok Adı");  // (1507.5 - 600) / 2 / 60 = 7.56

  // A fresh grid has its starting widths with column 4 visible, so agreement on columns 2 and 4
  // can only come from the file.
  GridColumns other;
  other.setTextMeasure(Measure);
  LoadGridLayout(other, dir_.path());
  for (int i = 0; i < grid_.columnCount(); ++i) {
    EXPECT_EQ(other.column(i).width, grid_.column(i).width) << i;
    EXPECT_EQ(other.column(i).visible, grid_.column(i).visible) << i;
  }
}

TEST_F(GridLayoutTest, AnUnwritableFileKeepsTheLayoutInMemory) {
  // A folder at that path makes opening it for writing fail even for root, whom file permissions
  // would not stop.
  ASSERT_TRUE(QDir().mkpath(path()));  // a folder where the file should be
  grid_.setWidth(0, 999);
  SaveGridLayout(grid_, dir_.path());
  EXPECT_EQ(grid_.column(0).width, 999.0f);
  EXPECT_TRUE(QFileInfo(path()).isDir());
}

}  // namespace
}  // namespace movements
