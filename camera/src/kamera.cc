/*
 * Dialog that shows a live camera preview under a menu bar and takes pictures from it. load() runs
 * before the dialog is shown: it lists the drivers, picks the stored one, then creates and
 * connects the capture window. A failure there only raises a flag, and the dialog closes itself
 * once it is shown or activated. Size changes end in applyResizeRules, which enforces the minimum
 * size and centres the preview. Finishing and destroying the dialog both release the camera
 * through closeCapture.
 */
#include "camera/kamera.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>
#include <algorithm>

#include "camera/capture_window.h"
#include "camera_texts.h"
#include "half_even.h"
#include "picture_taker.h"
#include "stored_values.h"
#include "toolkit/ui.h"

namespace camera {
namespace {

constexpr int kMinClientWidth = 320;
constexpr int kMinClientHeight = 240;
// The system's application-workspace colour, the window's background around the preview.
const QColor kApplicationWorkspace{171, 171, 171};

// The menu is tapped like the screens' buttons: in their font, and at least as high as a
// finger needs.
QMenuBar* MakeMenuBar(QWidget* parent) {
  auto* bar = new QMenuBar(parent);
  // A native menu bar may be drawn outside the window, whereas applyResizeRules reserves space for
  // this one above the client area.
  bar->setNativeMenuBar(false);
  bar->setFont(toolkit::DesignFont(toolkit::kScreenFontPoints));
  return bar;
}

// Half the difference, rounded to the nearest whole number, halves to even.
int CentreOffset(int client, int image) {
  // Dividing by 2.0 keeps the half for the rounding: a client of 323 and an image of 320 give 1.5,
  // so 2, and a client of 325 gives 2.5, also 2. An image larger than the client gets a negative
  // offset and is cropped on both sides.
  return static_cast<int>(RoundHalfToEven((client - image) / 2.0));
}

}  // namespace

Kamera::Kamera(QWidget* parent, QString appFolder, QSettings& settings, PictureTarget& target)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      appFolder_(std::move(appFolder)),
      settings_(settings),
      target_(target),
      menuBar_(MakeMenuBar(this)),
      options_(new QMenu(texts::kOptions, menuBar_)),
      driverMenu_(options_),
      client_(new QWidget(this)),
      takenPicture_(new QLabel(client_)) {
  setObjectName(QStringLiteral("Kamera"));
  setWindowTitle(texts::kCaption);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kApplicationWorkspace);
  setPalette(palette);
  setAutoFillBackground(true);

  QAction* exit = menuBar_->addAction(texts::kExit);
  exit->setObjectName(QStringLiteral("mnuExit"));
  connect(exit, &QAction::triggered, this, &QWidget::close);
  options_->setObjectName(QStringLiteral("mnuOptions"));
  options_->setFont(menuBar_->font());
  menuBar_->addMenu(options_);
  QAction* take = menuBar_->addAction(texts::kTakePicture);
  take->setObjectName(QStringLiteral("Resimcek"));
  connect(take, &QAction::triggered, this, &Kamera::takePicture);
  driverMenu_.setChosenHandler([this](int index) { chooseDriver(index); });

  client_->setObjectName(QStringLiteral("clientArea"));
  takenPicture_->setObjectName(QStringLiteral("takenPicture"));
  toolkit::PlaceTwips(takenPicture_, 8340, 60, 3000, 3000);
  takenPicture_->hide();

  move(toolkit::Px(7305), toolkit::Px(4875));
  resize(toolkit::Px(4455), toolkit::Px(3285));
}

Kamera::~Kamera() { closeCapture(); }

void Kamera::load() {
  if (EnumerateCaptureDrivers(driverMenu_) == 0) {
    failOpening(texts::kNoCamera);
    return;
  }
  driverIndex_ = ReadDriverIndex(settings_.value(texts::kIndexKey, "0").toString());
  // A stored index without a menu entry falls back to 0, which has an entry even when no driver 0
  // was listed. With entries 0 and 2, a stored "3" becomes 0. The setting itself is not rewritten.
  if (driverMenu_.entry(driverIndex_) == nullptr) driverIndex_ = 0;
  driverMenu_.tick(driverIndex_);
  captureWindow_ = CreateCaptureWindow(client_, texts::kCaption);
  if (captureWindow_ == nullptr) {
    failOpening(texts::kNoCaptureWindow);
    return;
  }
  if (!ConnectCaptureDriver(captureWindow_, driverIndex_)) failOpening(texts::kNotConnected);
}

void Kamera::failOpening(const QString& message) {
  toolkit::ShowMessage(this, message);
  // load() runs before exec(), which would show the window again after an immediate close, so the
  // close is put off until closeIfFailed sees this flag.
  closeOnActivate_ = true;
}

QMargins Kamera::frame() const {
  const QRect outer = frameGeometry();
  const QRect inner = geometry();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                  outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

int Kamera::MenuHeight() const {
  return std::max(menuBar_->sizeHint().height(), toolkit::kTouchButtonHeight);
}
// The top margin is border plus caption, and the bottom margin stands for the border: 30 above and
// 4 below give a caption of 26.
int Kamera::CaptionHeight() const { return frame().top() - frame().bottom(); }
int Kamera::XBorder() const { return (frame().left() + frame().right()) / 2; }
int Kamera::YBorder() const { return frame().bottom(); }

void Kamera::setOuterSize(QSize outer) {
  // resize() sets the size inside the frame, so the margins come off the outer size first.
  const QMargins m = frame();
  resize(outer.width() - m.left() - m.right(), outer.height() - m.top() - m.bottom());
  // A hidden window gets its resize event only when shown; the rules apply now as well.
  if (!isVisible()) applyResizeRules();
}

bool Kamera::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) closeIfFailed();
  return QDialog::event(event);
}

void Kamera::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The frame around the window is known only once it is shown: fit to it then.
  if (!shownOnce_ && captureWindow_ != nullptr && captureWindow_->connected())
    FitCaptureWindow(captureWindow_);
  // Set even when nothing was connected, so the fit is tried on the first showing only.
  shownOnce_ = true;
  // Where the platform activates no window (no window manager), showing stands for it.
  closeIfFailed();
}

void Kamera::closeIfFailed() {
  // The close waits for the event loop, because the window is still handling its own show or
  // activation here.
  if (closeOnActivate_) QTimer::singleShot(0, this, &QWidget::close);
}

void Kamera::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  applyResizeRules();
}

void Kamera::applyResizeRules() {
  const int menu = MenuHeight();
  QSize outer = frameGeometry().size();
  // With borders of 4 on each side, a client 300 wide asks for an outer width of 328, and
  // setOuterSize takes the 8 off again to reach 320.
  if (width() < kMinClientWidth) outer.setWidth(kMinClientWidth + 2 * XBorder());
  if (height() - menu < kMinClientHeight) {
    // The border counts twice because CaptionHeight leaves it out of the top margin. With 30 above
    // and 4 below, 8 + 26 equals the 34 that setOuterSize subtracts, which leaves 240 plus the
    // menu.
    outer.setHeight(kMinClientHeight + 2 * YBorder() + menu + CaptionHeight());
  }
  if (outer != frameGeometry().size()) setOuterSize(outer);

  // The layout reads width() and height() only now, after any enforced resize.
  menuBar_->setGeometry(0, 0, width(), menu);
  client_->setGeometry(0, menu, width(), height() - menu);
  // Asking for the size also pulls the newest frame. With no frame the preview window stays where
  // it is.
  const std::optional<QSize> image =
      captureWindow_ != nullptr ? captureWindow_->imageSize() : std::nullopt;
  if (!image) return;
  captureWindow_->move(CentreOffset(client_->width(), image->width()),
                       CentreOffset(client_->height(), image->height()));
}

void Kamera::chooseDriver(int) {
  toolkit::ShowMessage(this, texts::kDriverChoice);
  driverMenu_.tick(driverIndex_);  // the entry's own toggle is undone: nothing changes
}

void Kamera::takePicture() {
  PictureTaker(this, appFolder_, settings_, target_).take(captureWindow_, takenPicture_);
}

void Kamera::done(int result) {
  // Releases the camera as soon as the dialog finishes, before exec() returns, without waiting for
  // the destructor.
  closeCapture();
  QDialog::done(result);
}

void Kamera::closeCapture() {
  // Stops the timer and the pipeline before the widget goes. Clearing the pointer afterwards lets
  // the destructor call this again after done() without a second delete.
  if (captureWindow_ != nullptr) captureWindow_->disconnectDriver();
  delete captureWindow_;
  captureWindow_ = nullptr;
}

}  // namespace camera
