/*
 * Widget that owns a running capture pipeline, keeps the newest frame pulled from it and paints
 * that frame at its top left corner. A connect has to come first, because rate and preview are
 * refused without a pipeline. The preview timer and the readers of the current frame share
 * pullFrame, so a size query or a copy gets the latest frame even with the preview off.
 */
#include "camera/capture_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>

#include "camera/capture_sources.h"
#include "capture_pipeline.h"

namespace camera {
namespace {
// How long a connect may wait for the device to play and deliver its first frame.
constexpr std::chrono::milliseconds kConnectWait{4000};
}  // namespace

CaptureWindow::CaptureWindow(QWidget* parent) : QWidget(parent) {
  connect(&preview_, &QTimer::timeout, this, &CaptureWindow::pullFrame);
}

CaptureWindow::~CaptureWindow() = default;

bool CaptureWindow::connectDriver(int index) {
  // The old pipeline goes before the new source is made, so a failed connect leaves the window
  // disconnected, not on its former driver.
  disconnectDriver();
  const CaptureSources& sources = ActiveCaptureSources();
  if (!sources.available()) return false;
  pipeline_ = CapturePipeline::Start(sources.createSource(index), kConnectWait);
  if (pipeline_ == nullptr) return false;
  // Gives the window a picture at once, before any timer tick.
  frame_ = pipeline_->firstFrame();
  update();
  return true;
}

bool CaptureWindow::disconnectDriver() {
  preview_.stop();
  // False tells the caller that nothing was connected; the timer has been stopped either way.
  if (pipeline_ == nullptr) return false;
  pipeline_.reset();
  frame_ = QImage();
  update();
  return true;
}

bool CaptureWindow::setPreviewRate(int milliseconds) {
  if (pipeline_ == nullptr || milliseconds <= 0) return false;
  previewRate_ = milliseconds;
  // A running preview takes the new interval immediately; a stopped one gets it from previewRate_
  // when it starts.
  preview_.setInterval(milliseconds);
  return true;
}

bool CaptureWindow::setPreview(bool on) {
  if (pipeline_ == nullptr) return false;
  if (on) {
    // With no rate set the timer polls every 66 ms, about 15 times a second.
    preview_.start(previewRate_ > 0 ? previewRate_ : 66);
  } else {
    preview_.stop();
  }
  return true;
}

QImage CaptureWindow::currentFrame() {
  pullFrame();
  return frame_;
}

std::optional<QSize> CaptureWindow::imageSize() {
  const QImage frame = currentFrame();
  if (frame.isNull()) return std::nullopt;
  return frame.size();
}

bool CaptureWindow::copyFrame() {
  const QImage frame = currentFrame();
  if (frame.isNull()) return false;
  QGuiApplication::clipboard()->setImage(frame);
  return true;
}

void CaptureWindow::pullFrame() {
  if (pipeline_ == nullptr) return;
  // A null image means either no news or a dead stream, and failed() tells the two apart. Once the
  // frame has been cleared, later pulls on a failed pipeline return without repainting.
  QImage next = pipeline_->pullLatest();
  if (!next.isNull()) {
    frame_ = std::move(next);
  } else if (pipeline_->failed() && !frame_.isNull()) {
    // The device has gone: its last frame is no longer the current one.
    frame_ = QImage();
    preview_.stop();
  } else {
    return;  // no new frame yet: the last one stays current
  }
  update();
}

void CaptureWindow::paintEvent(QPaintEvent*) {
  if (frame_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, frame_);
}

CaptureWindow* CreateCaptureWindow(QWidget* parent, const QString& title) {
  if (parent == nullptr || !ActiveCaptureSources().available()) return nullptr;
  // The parent owns the window and deletes it, unless the caller deletes it sooner.
  auto* window = new CaptureWindow(parent);
  window->setObjectName(QStringLiteral("captureWindow"));
  window->setWindowTitle(title);
  window->setGeometry(0, 0, 160, 120);
  window->show();
  return window;
}

}  // namespace camera
