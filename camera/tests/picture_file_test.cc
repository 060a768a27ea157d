// Picture files: bitmap content under the ".jpg" name, one file per number whatever the
// letter case, never written over, and nothing lost when a write fails.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "camera/picture_file.h"

namespace camera {
namespace {

// The single red pixel lies off centre, so a picture mirrored or turned upside down on its way
// through the file would show it elsewhere: (1, 2) would become (6, 2) or (1, 3). Red against a
// mostly green ground also reveals swapped red and blue channels.
QImage Sample() {
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(QColor(10, 200, 30));
  image.setPixelColor(1, 2, QColor(255, 0, 0));
  return image;
}

// A file that cannot be opened reads as empty, so callers compare with content they know is not
// empty.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Goes through the folder's real entries instead of asking for one path, so on a case-sensitive
// file system two files whose names differ only in case would both be found.
QStringList PicturesOf(const QString& folder, int n) {
  QStringList found;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
    if (name.compare(PictureFileName(n), Qt::CaseInsensitive) == 0) found << name;
  }
  return found;
}

TEST(PictureFile, IsA24BitBitmapUnderTheJpgName) {
  QTemporaryDir dir;
  ASSERT_TRUE(WritePicture(dir.path(), 42, Sample()));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{"Resim42.jpg"});  // no temporary file left behind
  const QByteArray bytes = ReadAll(dir.filePath("Resim42.jpg"));
  // The two bitmap headers take 14 + 40 = 54 bytes; with fewer, the read at offset 28 could run
  // past the end.
  ASSERT_GE(bytes.size(), 54);
  EXPECT_EQ(bytes.left(2), "BM");
  EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 28), 24);  // bits per pixel

  // Loading has to recognise the format by content, because the extension promises a JPEG and the
  // bytes are a bitmap.
  const QImage back = LoadPicture(dir.path(), 42);
  ASSERT_EQ(back.size(), QSize(8, 6));
  EXPECT_EQ(back.pixelColor(1, 2), QColor(255, 0, 0));
  EXPECT_EQ(back.pixelColor(7, 5), QColor(10, 200, 30));
}

TEST(PictureFile, OneNumberIsOneFileWhateverTheLetterCase) {
  QTemporaryDir dir;
  QFile old(dir.filePath("Resim5.Jpg"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("an older picture");
  // Closing flushes the buffered text; otherwise the file could still look empty when it is read
  // back below.
  old.close();

  EXPECT_EQ(FindPictureFile(dir.path(), 5), dir.filePath("Resim5.Jpg"));
  EXPECT_FALSE(WritePicture(dir.path(), 5, Sample()));  // a picture is never written over
  EXPECT_EQ(PicturesOf(dir.path(), 5), QStringList{"Resim5.Jpg"});
  EXPECT_EQ(ReadAll(dir.filePath("Resim5.Jpg")), "an older picture");
  // 50 begins with the digit 5, so a search by prefix would wrongly take one number's file for the
  // other's.
  EXPECT_TRUE(FindPictureFile(dir.path(), 50).isEmpty());
  ASSERT_TRUE(WritePicture(dir.path(), 50, Sample()));
  EXPECT_EQ(LoadPicture(dir.path(), 50).size(), QSize(8, 6));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"Resim5.Jpg", "Resim50.jpg"}));  // no temporary file left behind
}

TEST(PictureFile, FailedWritesLoseNothing) {
  QTemporaryDir dir;
  EXPECT_FALSE(WritePicture(dir.filePath("no such folder"), 1, Sample()));
  ASSERT_TRUE(WritePicture(dir.path(), 1, Sample()));
  const QByteArray before = ReadAll(dir.filePath("Resim1.jpg"));
  // A null image is refused before anything stays on disk: the listing below shows neither a
  // Resim2.jpg nor a temporary file.
  EXPECT_FALSE(WritePicture(dir.path(), 2, QImage()));  // nothing to write
  EXPECT_EQ(ReadAll(dir.filePath("Resim1.jpg")), before);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Resim1.jpg"});
}

TEST(PictureFile, MissingOrUnreadablePicturesLoadAsNull) {
  QTemporaryDir dir;
  EXPECT_TRUE(LoadPicture(dir.path(), 3).isNull());
  // Unlike the missing file above, this one exists but holds no image; the caller gets a null
  // image in both cases.
  QFile junk(dir.filePath("resim3.JPG"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a picture");
  junk.close();
  EXPECT_TRUE(LoadPicture(dir.path(), 3).isNull());
}

}  // namespace
}  // namespace camera
