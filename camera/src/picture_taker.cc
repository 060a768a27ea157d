/*
 * Turns the current preview frame into a numbered picture file and ties that number to the stock
 * item. take() is a chain of steps with early returns, in which the frame, the free number and the
 * written file each feed the next step. The frame travels through the system clipboard, so taking
 * a picture replaces what was copied there before.
 */
#include "picture_taker.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QSettings>

#include "camera/camera_window.h"
#include "camera/picture_file.h"
#include "camera/picture_numbers.h"
#include "camera/capture_window.h"
#include "camera_texts.h"
#include "stored_values.h"
#include "toolkit/ui.h"

namespace camera {

PictureTaker::PictureTaker(QWidget* window, QString appFolder, QSettings& settings,
                           PictureTarget& target)
    : window_(window), appFolder_(std::move(appFolder)), settings_(settings), target_(target) {}

int PictureTaker::take(CaptureWindow* capture, QLabel* shown) {
  if (!target_.hasItem()) {
    toolkit::ShowMessage(window_, texts::kNoItem);
    return 0;
  }
  // A failed copy leaves whatever the clipboard held before; that is not our frame.
  const QImage picture =
      capture != nullptr && capture->copyFrame() ? QGuiApplication::clipboard()->image() : QImage();
  if (picture.isNull()) {
    toolkit::ShowMessage(window_, texts::kNoFrame);
    return 0;
  }
  // The label is filled before anything is saved, so it shows the frame even when a later step
  // fails.
  shown->setPixmap(QPixmap::fromImage(picture));
  shown->adjustSize();

  const int counter = ReadPictureCounter(settings_.value(texts::kCounterKey, "0").toString());
  // With a counter of 41 and number 42 in use, the search gives 43 if that one is free.
  const int n = NextPictureNumber(appFolder_, counter, target_.pictureNumbersInUse());
  if (n == 0) {
    toolkit::ShowMessage(window_, texts::kNoFreeNumber);
    return 0;
  }
  if (!WritePicture(appFolder_, n, picture)) {
    toolkit::ShowMessage(window_, texts::kFileNotWritten.arg(PictureFileName(n)));
    return 0;
  }
  // A failure from here on leaves the written file in the folder, and the next search passes over
  // its number.
  if (!storeCounter(n)) {
    toolkit::ShowMessage(window_, texts::kCounterNotStored);
    return 0;
  }
  if (const std::optional<QString> failure = target_.storePictureNumber(n)) {
    toolkit::ShowMessage(window_, *failure);
    return 0;
  }
  target_.showPicture(n, picture);
  return n;
}

bool PictureTaker::storeCounter(int n) {
  const QString text = QString::number(n);
  settings_.setValue(texts::kCounterKey, text);
  // setValue only queues the change; sync() writes it out, so that status() can report a failed
  // write.
  settings_.sync();
  return settings_.status() == QSettings::NoError &&
         settings_.value(texts::kCounterKey).toString() == text;
}

}  // namespace camera
