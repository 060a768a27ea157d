// Setting up a capture: listing the capture drivers into a driver menu, connecting a driver
// with its preview, and fitting the camera window and its capture window to the image.
// Stateless: a connection lives in its capture window. A null capture window (none could be
// made) connects nothing and is fitted to nothing.
#pragma once

#include <QSize>

namespace camera {

class CaptureWindow;
class DriverMenu;

// The window that holds a capture window: its metrics (pixels) and its outer size, i.e.
// the size with frame, caption and menu bar.
class CaptureHost {
 public:
  virtual ~CaptureHost() = default;
  virtual int MenuHeight() const = 0;
  virtual int CaptionHeight() const = 0;
  virtual int XBorder() const = 0;
  virtual int YBorder() const = 0;
  virtual void setOuterSize(QSize outer) = 0;
};

// Probes driver indices 0 to 8; entry i of `menu` gets "<name> <version>" and is enabled
// for each driver found (entries above 0 are created). Returns how many were found.
int EnumerateCaptureDrivers(DriverMenu& menu);

// Connects, sets the preview rate to 66 ms, starts the preview and fits the windows.
// False (and nothing further done) when the driver does not connect.
bool ConnectCaptureDriver(CaptureWindow* window, int driverIndex);

// Sizes the window holding `window` (a CaptureHost) to the image plus its frame, and the
// capture window to the image. Nothing changes when the image size is unknown.
void FitCaptureWindow(CaptureWindow* window);

constexpr int kPreviewRateMs = 66;
constexpr int kDriverIndexCount = 9;  // indices 0 to 8

}  // namespace camera
