#include "camera/capture_setup.h"

#include <QAction>

#include "camera/capture_sources.h"
#include "camera/capture_window.h"
#include "camera/driver_menu.h"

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
  if (window == nullptr || !window->connectDriver(driverIndex)) return false;
  window->setPreviewRate(kPreviewRateMs);
  window->setPreview(true);
  FitCaptureWindow(window);
  return true;
}

void FitCaptureWindow(CaptureWindow* window) {
  const std::optional<QSize> image = window != nullptr ? window->imageSize() : std::nullopt;
  if (!image) return;
  const int width = image->width();
  const int height = image->height();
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
