// The door of the camera window for the stock screen. The stock screen implements
// PictureTarget for the item it shows; OpenCameraWindow shows the camera window "Kamera"
// modally over `parent` and returns once it has closed. Pictures are the files
// "Resim<n>.jpg" (bitmap content) in the application folder, see picture_file.h.
#pragma once

#include <QImage>
#include <QString>
#include <set>
#include <optional>

class QSettings;
class QWidget;

namespace camera {

// The stock item a picture goes to: the item the stock screen shows (its remembered record),
// not whatever record happens to be current in DataStok.
class PictureTarget {
 public:
  virtual ~PictureTarget() = default;

  // True when the stock screen shows an item; without one "&Resim Çek" changes nothing.
  virtual bool hasItem() const = 0;
  // Every picture number a stock item holds now (any item, see picture_numbers.h); a new
  // picture never gets one of them.
  virtual std::set<int> pictureNumbersInUse() const = 0;
  // Stores n in column Resim of that item (Edit, Resim := n, Update). Gives the Turkish
  // message of a failure, leaving no edit pending; nothing when n is stored.
  [[nodiscard]] virtual std::optional<QString> storePictureNumber(int n) = 0;
  // Shows the new picture (already saved as picture n) in the stock screen's Picture1.
  virtual void showPicture(int n, const QImage& picture) = 0;
};

// The per-user settings of the camera: organisation and application "Pelvora", section
// "driver", keys "index" (driver to connect) and "Resim" (last picture number given).
QString DefaultSettingsOrganization();  // "Pelvora"
QString DefaultSettingsApplication();   // "Pelvora"

// Opens "Kamera" modally, owned by `parent`'s window; returns when it has closed. The
// first form uses the user's settings store, the second the given one (tests).
void OpenCameraWindow(QWidget* parent, const QString& appFolder, PictureTarget& target);
void OpenCameraWindow(QWidget* parent, const QString& appFolder, PictureTarget& target,
                      QSettings& settings);

}  // namespace camera
