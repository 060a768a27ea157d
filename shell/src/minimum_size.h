// The main window's minimum-size rule, in twips: a height below 8580 or above the screen's
// becomes 8585, a width below 10755 or above the screen's becomes 10760. The 5-twip gap
// lets a corrected size pass the next check unchanged; minimized and maximized windows are
// left alone.
#pragma once

namespace shell {

constexpr int kMinHeightLimit = 8580;
constexpr int kCorrectedHeight = 8585;
constexpr int kMinWidthLimit = 10755;
constexpr int kCorrectedWidth = 10760;

// The height to set, or `height` itself when it passes.
inline int CorrectedHeight(int height, int screenHeight) {
  return height < kMinHeightLimit || height > screenHeight ? kCorrectedHeight : height;
}
inline int CorrectedWidth(int width, int screenWidth) {
  return width < kMinWidthLimit || width > screenWidth ? kCorrectedWidth : width;
}

}  // namespace shell
