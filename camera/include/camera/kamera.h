// The camera window "Kamera": a menu bar ("&Çıkış", "&Options" with the driver entries,
// "&Resim Çek") above a client area holding the capture window (live preview, centred)
// and the hidden box of the picture taken. load() lists the drivers and connects the stored
// one; after a failed load the window closes itself when activated. Closing disconnects
// and destroys the capture window. Sizes are pixels; Qt's size excludes the frame.
#pragma once

#include <QDialog>
#include <QMargins>
#include <QString>

#include "camera/capture_setup.h"
#include "camera/driver_menu.h"

class QLabel;
class QMenuBar;
class QSettings;

namespace camera {

class CaptureWindow;
class PictureTarget;

class Kamera : public QDialog, public CaptureHost {
  Q_OBJECT

 public:
  Kamera(QWidget* parent, QString appFolder, QSettings& settings, PictureTarget& target);
  ~Kamera() override;

  // The loading steps: list the drivers, choose and tick the stored one, create the
  // capture window and connect. A failure shows its message and sets closeOnActivate().
  void load();

  CaptureWindow* captureWindow() const { return captureWindow_; }
  int driverIndex() const { return driverIndex_; }
  bool closeOnActivate() const { return closeOnActivate_; }
  DriverMenu& driverMenu() { return driverMenu_; }
  QWidget* clientArea() const { return client_; }
  QLabel* takenPicture() const { return takenPicture_; }

  int MenuHeight() const override;     // a one-line menu bar
  int CaptionHeight() const override;  // the frame above the window, less one edge
  int XBorder() const override;        // half the frame's width left and right
  int YBorder() const override;        // the frame below the window
  void setOuterSize(QSize outer) override;

  void done(int result) override;

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QMargins frame() const;
  void failOpening(const QString& message);
  void closeIfFailed();
  void applyResizeRules();
  void chooseDriver(int index);
  void takePicture();
  void closeCapture();

  QString appFolder_;
  QSettings& settings_;
  PictureTarget& target_;
  QMenuBar* menuBar_;
  QMenu* options_;
  DriverMenu driverMenu_;
  QWidget* client_;
  QLabel* takenPicture_;
  CaptureWindow* captureWindow_ = nullptr;
  int driverIndex_ = 0;
  bool closeOnActivate_ = false;
  bool shownOnce_ = false;
};

}  // namespace camera
