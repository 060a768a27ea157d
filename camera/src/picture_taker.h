// "&Resim Çek": the current frame becomes picture n, the first number after the stored
// counter that no stock item holds and no picture file uses (picture_numbers.h). Order: the
// file first (temporary file, sync, rename; never over another file), then the counter
// (checked), then the stock item's record, then the stock screen's picture. A step that
// fails shows a message and stops; numbers are never reused once the counter has moved on.
#pragma once

#include <QString>

class QLabel;
class QSettings;
class QWidget;

namespace camera {

class CaptureWindow;
class PictureTarget;

class PictureTaker {
 public:
  PictureTaker(QWidget* window, QString appFolder, QSettings& settings, PictureTarget& target);

  // Takes a picture from `capture` (may be null: nothing to take) into `shown` and the
  // target. Returns the number given, 0 when nothing was taken.
  int take(CaptureWindow* capture, QLabel* shown);

 private:
  bool storeCounter(int n);

  QWidget* window_;
  QString appFolder_;
  QSettings& settings_;
  PictureTarget& target_;
};

}  // namespace camera
