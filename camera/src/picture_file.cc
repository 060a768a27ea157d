#include "camera/picture_file.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryFile>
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
  if (!FindPictureFile(folder, n).isEmpty()) return false;  // another item's picture
  const QString target = QDir(folder).filePath(PictureFileName(n));
  // Written aside and synced, then given its name by a rename that refuses to replace a
  // file; a failure removes the temporary file and leaves the folder as it was.
  QTemporaryFile file(target + QStringLiteral(".XXXXXX"));
  if (!file.open()) return false;
  if (!picture.convertToFormat(QImage::Format_RGB888).save(&file, "BMP")) return false;
  if (!file.flush() || ::fsync(file.handle()) != 0) return false;
  if (!file.rename(target)) return false;
  file.setAutoRemove(false);  // the file now is the picture
  return true;
}

}  // namespace camera
