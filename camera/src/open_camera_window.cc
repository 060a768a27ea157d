/*
 * Runs the camera dialog modally, on the caller's settings or on the application's default ones.
 * The call returns only after the dialog has closed, so the dialog and the default settings can
 * live on the stack while the dialog holds references.
 */
#include <QSettings>

#include "camera/camera_window.h"
#include "camera/kamera.h"

namespace camera {

QString DefaultSettingsOrganization() { return QStringLiteral("Pelvora"); }
QString DefaultSettingsApplication() { return QStringLiteral("Pelvora"); }

void OpenCameraWindow(QWidget* parent, const QString& appFolder, PictureTarget& target,
                      QSettings& settings) {
  // Every opening builds a fresh window: a new driver listing, settings read afresh.
  Kamera kamera(parent != nullptr ? parent->window() : nullptr, appFolder, settings, target);
  kamera.load();
  kamera.exec();
}

void OpenCameraWindow(QWidget* parent, const QString& appFolder, PictureTarget& target) {
  QSettings settings(DefaultSettingsOrganization(), DefaultSettingsApplication());
  OpenCameraWindow(parent, appFolder, target, settings);
}

}  // namespace camera
