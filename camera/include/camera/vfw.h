// The capture messages (module mVFW), one operation each, sent synchronously to a capture
// window. Each returns true when the window handled it successfully; a null window (the
// handle 0) handles nothing and gives false.
#pragma once

#include <cstdint>

namespace camera {

class CaptureWindow;

// The part of the capture status that callers read: the current image size in pixels.
struct CapStatus {
  std::uint32_t uiImageWidth = 0;
  std::uint32_t uiImageHeight = 0;
};

bool CapDriverConnect(CaptureWindow* window, int driverIndex);
bool CapDriverDisconnect(CaptureWindow* window);
bool CapEditCopy(CaptureWindow* window);
bool CapPreview(CaptureWindow* window, bool on);
bool CapPreviewRate(CaptureWindow* window, int milliseconds);
// Zeroes `status`, then fills it; false when no image size is known.
bool CapGetStatus(CaptureWindow* window, CapStatus& status);

}  // namespace camera
