// The capture window: a child widget of the camera window that a capture driver is
// connected to. It owns the GStreamer pipeline of the connection, keeps the current frame
// and paints it at its top-left corner. Everything runs on the user-interface thread: the
// preview pulls the newest frame at the preview rate.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <QSize>
#include <memory>
#include <optional>

namespace camera {

class CapturePipeline;

class CaptureWindow : public QWidget {
  Q_OBJECT

 public:
  explicit CaptureWindow(QWidget* parent);
  ~CaptureWindow() override;

  // Connects driver `index`: true once its pipeline plays and the frame size is known
  // (waiting a few seconds at most). A window holds one connection; a second connect
  // replaces the first.
  bool connectDriver(int index);
  bool disconnectDriver();  // false when nothing was connected
  bool connected() const { return pipeline_ != nullptr; }

  bool setPreviewRate(int milliseconds);
  bool setPreview(bool on);
  bool previewing() const { return preview_.isActive(); }
  int previewRate() const { return previewRate_; }

  // The newest frame (null when not connected or no frame yet).
  QImage currentFrame();
  // The newest frame's size; none when not connected or no frame yet.
  std::optional<QSize> imageSize();
  // Puts the newest frame on the system clipboard as an image.
  bool copyFrame();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void pullFrame();

  std::unique_ptr<CapturePipeline> pipeline_;
  QImage frame_;
  QTimer preview_;
  int previewRate_ = 0;
};

// A visible child of `parent` titled `title`, 160x120 at its top-left corner until a driver's
// image fits it; nullptr when capture windows cannot be made (no usable GStreamer).
CaptureWindow* CreateCaptureWindow(QWidget* parent, const QString& title);

}  // namespace camera
