// The minimum-size rule: the thresholds as a table, and the window correcting itself when
// resized, staying enabled, and leaving minimized or maximized windows alone.
#include "minimum_size.h"
#include "shell_fixture.h"

namespace shell {
namespace {

// Both rules take a size and the screen's extent. Each lets a size through from slightly below the
// value it corrects to, so the cases sit on either side of both edges.
TEST(MinimumSizeRuleTest, HeightAndWidthThresholds) {
  constexpr int kScreen = 12000;
  struct Case {
    int size;
    int height, width;  // what each rule makes of it
  };
  // Heights pass from 8580 up to the screen's 12000 and otherwise become 8585: 8579 jumps to 8585
  // while 8580 stays. Widths pass from 10755 and otherwise become 10760, so 10754 is corrected and
  // 10755 is not.
  const Case cases[] = {
      {8000, 8585, 8000 < 10755 ? 10760 : 8000},
      {8579, 8585, 10760},
      {8580, 8580, 10760},
      {8584, 8584, 10760},
      {8585, 8585, 10760},
      {10754, 10754, 10760},
      {10755, 10755, 10755},
      {10759, 10759, 10759},
      {10760, 10760, 10760},
      {kScreen, kScreen, kScreen},
      {kScreen + 1, 8585, 10760},  // larger than the screen: the minimum, not the screen
      {30000, 8585, 10760},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CorrectedHeight(c.size, kScreen), c.height) << c.size;
    EXPECT_EQ(CorrectedWidth(c.size, kScreen), c.width) << c.size;
  }
}

class MinimumSizeWindowTest : public ShellFixture {
 protected:
  QSize screenPixels() { return w().screen()->geometry().size(); }
};

TEST_F(MinimumSizeWindowTest, TooSmallAWindowGrowsToTheMinimumAndStaysEnabled) {
  // No event loop turn comes between this call and the checks, so the correction has to be done by
  // the time resize() returns.
  w().resize(400, 300);
  EXPECT_EQ(w().frameGeometry().height(), toolkit::Px(kCorrectedHeight));
  EXPECT_EQ(w().frameGeometry().width(), toolkit::Px(kCorrectedWidth));
  EXPECT_TRUE(w().isEnabled());
  EXPECT_EQ(w().windowTitle(), "Pelvora");
}

TEST_F(MinimumSizeWindowTest, SizesWithinTheLimitsPass) {
  const QSize size(toolkit::Px(11000), toolkit::Px(8700));
  const QSize frame = w().frameGeometry().size() - w().size();
  // The limits apply to the framed window, so the frame is added here. On a smaller screen this
  // size would itself be corrected, and the test stops instead of blaming the rule.
  ASSERT_LE(size.width() + frame.width(), screenPixels().width());
  ASSERT_LE(size.height() + frame.height(), screenPixels().height());
  w().resize(size);
  EXPECT_EQ(w().size(), size);
}

TEST_F(MinimumSizeWindowTest, LargerThanTheScreenBecomesTheMinimum) {
  w().resize(screenPixels().width() + 50, screenPixels().height() + 50);
  EXPECT_EQ(w().frameGeometry().width(), toolkit::Px(kCorrectedWidth));
  EXPECT_EQ(w().frameGeometry().height(), toolkit::Px(kCorrectedHeight));
}

TEST_F(MinimumSizeWindowTest, MinimizedOrMaximizedWindowsAreLeftAlone) {
  for (Qt::WindowState st : {Qt::WindowMinimized, Qt::WindowMaximized}) {
    w().setWindowState(st);
    // Far below both minimums, so a correction would show in the size. The state is cleared
    // afterwards so that the next one starts from a normal window.
    w().resize(300, 200);
    EXPECT_EQ(w().size(), QSize(300, 200)) << st;
    w().setWindowState(Qt::WindowNoState);
  }
}

}  // namespace
}  // namespace shell
