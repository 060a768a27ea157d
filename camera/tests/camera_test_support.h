// Shared pieces of the camera tests: a stock item stand-in, recorded message boxes, and a
// private settings file in a temporary folder that also serves as the application folder.
#pragma once

#include <QImage>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "camera/camera_window.h"

namespace camera::testing {

class FakeTarget : public PictureTarget {
 public:
  bool hasItem() const override { return item; }
  std::optional<QString> storePictureNumber(int n) override;
  void showPicture(int n, const QImage& picture) override;

  bool item = true;
  QString failWith;          // storePictureNumber fails with this when not empty
  int resim = 0;             // the item's column Resim
  int shownNumber = 0;
  QImage shownPicture;
};

// Records every message box while alive; real message boxes again afterwards.
class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  QStringList messages;
};

// A temporary application folder with its own settings file.
struct TempApp {
  TempApp();
  QString folder() const { return dir.path(); }
  QTemporaryDir dir;
  std::unique_ptr<QSettings> settings;
};

}  // namespace camera::testing
