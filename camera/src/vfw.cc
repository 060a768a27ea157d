/*
 * Free functions over a capture window that answer false for a null window and otherwise pass the
 * call on to the window's own methods.
 */
#include "camera/vfw.h"

#include "camera/capture_window.h"

namespace camera {

bool CapDriverConnect(CaptureWindow* window, int driverIndex) {
  return window != nullptr && window->connectDriver(driverIndex);
}

bool CapDriverDisconnect(CaptureWindow* window) {
  return window != nullptr && window->disconnectDriver();
}

bool CapEditCopy(CaptureWindow* window) { return window != nullptr && window->copyFrame(); }

bool CapPreview(CaptureWindow* window, bool on) {
  return window != nullptr && window->setPreview(on);
}

bool CapPreviewRate(CaptureWindow* window, int milliseconds) {
  return window != nullptr && window->setPreviewRate(milliseconds);
}

bool CapGetStatus(CaptureWindow* window, CapStatus& status) {
  // Cleared first, so a failed query leaves zeros and not the caller's old values.
  status = CapStatus{};
  if (window == nullptr) return false;
  // Width and height come from one frame, so they belong together. The query also pulls the newest
  // frame into the window.
  const QImage frame = window->currentFrame();
  if (frame.isNull()) return false;
  status.uiImageWidth = static_cast<std::uint32_t>(frame.width());
  status.uiImageHeight = static_cast<std::uint32_t>(frame.height());
  return true;
}

}  // namespace camera
