#include "camera/picture_file.h"

#include <QDir>
#include <QImageReader>
#include <QSaveFile>
#include <unistd.h>

#include "store/folder_files.h"

namespace camera {

QString PictureFileName(int n) { return QStringLiteral("Resim%1.jpg").arg(n); }

QString FindPictureFile(const QString& folder, int n) {
  return store::FindFileIgnoringCase(folder, PictureFileName(n));
}

QImage LoadPicture(const QString& folder, int n) {
  const QString path = FindPictureFile(folder, n);
  if (path.isEmpty()) return {};
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  return reader.read();
}

bool WritePicture(const QString& folder, int n, const QImage& picture) {
  if (picture.isNull() || !QDir(folder).exists()) return false;
  QString target = FindPictureFile(folder, n);
  if (target.isEmpty()) target = QDir(folder).filePath(PictureFileName(n));
  // QSaveFile writes a temporary file beside the target, syncs it and renames it over the
  // target on commit; a failed write leaves the old file as it was.
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (!picture.convertToFormat(QImage::Format_RGB888).save(&file, "BMP")) {
    file.cancelWriting();
    return false;
  }
  if (!file.flush() || ::fsync(file.handle()) != 0) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace camera
