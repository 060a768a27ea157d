#include "camera/cap_app.h"

#include <QAction>

#include "camera/capture_sources.h"
#include "camera/capture_window.h"
#include "camera/driver_menu.h"
#include "camera/vfw.h"

namespace camera {

int EnumerateCaptureDrivers(DriverMenu& menu) {
  const CaptureSources& sources = ActiveCaptureSources();
  int count = 0;
  for (int i = 0; i < kDriverIndexCount; ++i) {
    const std::optional<DriverDescription> driver = sources.describe(i);
    if (!driver) continue;
    QAction* entry = i > 0 ? menu.createEntry(i) : menu.entry(0);
    entry->setText(driver->name + QLatin1Char(' ') + driver->version);
    entry->setEnabled(true);
    ++count;
  }
  return count;
}

bool ConnectCaptureDriver(CaptureWindow* window, int driverIndex) {
  if (!CapDriverConnect(window, driverIndex)) return false;
  CapPreviewRate(window, kPreviewRateMs);
  CapPreview(window, true);
  FitCaptureWindow(window);
  return true;
}

void FitCaptureWindow(CaptureWindow* window) {
  CapStatus status;
  if (!CapGetStatus(window, status)) return;
  const int width = static_cast<int>(status.uiImageWidth);
  const int height = static_cast<int>(status.uiImageHeight);
  if (auto* host = dynamic_cast<CaptureHost*>(window->window())) {
    // Four edge heights here, while the minimum-size rule adds two: the fitted client area
    // is two edges taller than the image, and the centring splits the difference.
    host->setOuterSize(
        QSize(width + 2 * host->XBorder(),
              height + 4 * host->YBorder() + host->CaptionHeight() + host->MenuHeight()));
  }
  window->resize(width, height);
}

}  // namespace camera
