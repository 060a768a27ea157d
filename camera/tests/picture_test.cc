// Taking pictures in the camera window: numbering from the stored counter, the picture
// files, the stock item's record and picture, and what each failing step leaves behind.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>

#include "camera/capture_sources.h"
#include "camera/capture_window.h"
#include "camera/kamera.h"
#include "camera/picture_file.h"
#include "camera_test_support.h"

namespace camera {
namespace {

using testing::FakeTarget;
using testing::MessageRecorder;
using testing::StockFile;
using testing::TempApp;

// A failed ASSERT leaves only this helper, not the calling test, and needs a void function. The
// bytes reach the disk when the QFile is destroyed at the end.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every test starts with a connected, visible window on driver 0. The members' order matters:
// scope_ refers to sources_, and kamera_ comes last so that it is destroyed first, while the
// settings, target and sources it works with still exist.
class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kamera_ = std::make_unique<Kamera>(nullptr, app_.folder(), *app_.settings, target_);
    kamera_->load();
    // The tests compare the whole message list, so a message left from opening would spoil them; a
    // failed opening stops here instead.
    ASSERT_TRUE(recorder_.messages.isEmpty());
    kamera_->show();
    QCoreApplication::processEvents();
  }
  void TakePicture() { kamera_->findChild<QAction*>("Resimcek")->trigger(); }
  // An absent counter reads as "", which tells "never written" apart from a stored "0".
  QString Counter() const { return app_.settings->value("driver/Resim").toString(); }
  // QDir matches name filters without regard to case, so "resim3.JPG" is listed too, but it sorts
  // with regard to case, which puts "Resim5.jpg" before it.
  QStringList Pictures() const {
    return QDir(app_.folder()).entryList({"Resim*"}, QDir::Files, QDir::Name);
  }

  PlatformSources sources_{false, {0}};
  ScopedCaptureSources scope_{sources_};
  TempApp app_;
  FakeTarget target_;
  MessageRecorder recorder_;
  std::unique_ptr<Kamera> kamera_;
};

TEST_F(PictureTest, FirstPictureIsNumberOne) {
  TakePicture();
  EXPECT_TRUE(recorder_.messages.isEmpty());
  EXPECT_EQ(Pictures(), QStringList{"Resim1.jpg"});
  EXPECT_EQ(Counter(), "1");
  EXPECT_EQ(target_.resim, 1);
}

TEST_F(PictureTest, TwoPicturesInARowGetNAndNPlusOne) {
  // Set after the window has loaded, so the counter must be read when a picture is taken: 41 leads
  // to 42, then 43.
  app_.settings->setValue("driver/Resim", "41");
  TakePicture();
  TakePicture();
  EXPECT_TRUE(recorder_.messages.isEmpty());
  EXPECT_EQ(Pictures(), (QStringList{"Resim42.jpg", "Resim43.jpg"}));
  EXPECT_EQ(Counter(), "43");
  EXPECT_EQ(target_.resim, 43);
  EXPECT_EQ(target_.shownNumber, 43);
  // The same full-size frame has to arrive in three places: on the stock screen, in the file and
  // in the window's hidden label.
  EXPECT_EQ(target_.shownPicture.size(), QSize(320, 240));
  EXPECT_EQ(LoadPicture(app_.folder(), 43).size(), QSize(320, 240));
  EXPECT_EQ(kamera_->takenPicture()->pixmap().size(), QSize(320, 240));
  EXPECT_FALSE(kamera_->takenPicture()->isVisible());
  EXPECT_TRUE(kamera_->captureWindow()->previewing());  // the window stays open, previewing
}

TEST_F(PictureTest, ACounterThatIsNotANumberCountsAsZero) {
  app_.settings->setValue("driver/Resim", "abc");
  TakePicture();
  EXPECT_EQ(Counter(), "1");
  EXPECT_EQ(target_.resim, 1);
}

// A new installation counts from 0 while the stock table and the folder already hold
// pictures: numbers that items hold (also an item saved after the screen last read the
// table) and numbers whose file exists in any letter case are all passed over, and no
// existing picture file is written.
TEST_F(PictureTest, ANewPictureSkipsNumbersThatItemsHoldOrFilesUse) {
  StockFile stock(app_.folder());
  // The item without a number and the one with 0 reserve nothing; only 1 and 2 count as held.
  stock.AddItems({1, 2, std::nullopt, 0});
  stock.source.Refresh();
  stock.AddItems({4});  // after the data source read the table
  WriteFile(app_.folder() + "/resim3.JPG", "item three's picture");
  target_.stock = &stock.source;
  target_.cache = &stock.cache;

  // From counter 0 the search passes 1 and 2 (held), 3 (file in another case) and 4 (held), and
  // settles on 5. Going by the data source's earlier reading alone would miss item 4 and give 4 a
  // second time.
  TakePicture();
  EXPECT_TRUE(recorder_.messages.isEmpty()) << recorder_.messages.join('\n').toStdString();
  EXPECT_EQ(target_.resim, 5);
  EXPECT_EQ(Counter(), "5");
  EXPECT_EQ(Pictures(), (QStringList{"Resim5.jpg", "resim3.JPG"}));
  EXPECT_EQ(ReadFile(app_.folder() + "/resim3.JPG"), "item three's picture");

  TakePicture();
  EXPECT_EQ(target_.resim, 6);
}

TEST_F(PictureTest, ALowerCounterSkipsTheNumbersWhosePictureFilesExist) {
  WriteFile(app_.folder() + "/Resim7.Jpg", "old");  // as the stock screen names it
  app_.settings->setValue("driver/Resim", "6");
  // Counter 6 suggests 7, but Resim7.Jpg exists, so the picture becomes 8 and the counter jumps to
  // 8 with it.
  TakePicture();
  EXPECT_EQ(target_.resim, 8);
  EXPECT_EQ(Counter(), "8");
  EXPECT_EQ(Pictures(), (QStringList{"Resim7.Jpg", "Resim8.jpg"}));
  EXPECT_EQ(ReadFile(app_.folder() + "/Resim7.Jpg"), "old");
}

TEST_F(PictureTest, WithoutAnItemNothingChanges) {
  target_.item = false;
  // A marker: had a frame been copied to the clipboard before the check for an item, this text
  // would be gone.
  QGuiApplication::clipboard()->setText("kept");
  TakePicture();
  ASSERT_EQ(recorder_.messages.size(), 1);
  EXPECT_TRUE(Pictures().isEmpty());
  EXPECT_EQ(Counter(), "");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
  EXPECT_EQ(target_.shownNumber, 0);
}

TEST_F(PictureTest, WithoutAFrameTheClipboardIsNotTaken) {
  QImage other(10, 10, QImage::Format_RGB32);
  other.fill(Qt::blue);
  QGuiApplication::clipboard()->setImage(other);  // another program's picture
  // Now no frame can come from the camera, while the clipboard still holds a usable image that
  // could be mistaken for one.
  kamera_->captureWindow()->disconnectDriver();
  TakePicture();
  EXPECT_EQ(recorder_.messages, QStringList{"Kameradan görüntü alınamadı."});
  EXPECT_TRUE(Pictures().isEmpty());
  EXPECT_EQ(Counter(), "");
  EXPECT_EQ(target_.resim, 0);
}

TEST_F(PictureTest, AnUnwritableFileChangesNeitherCounterNorRecord) {
  app_.settings->setValue("driver/Resim", "41");
  // A second window on the same settings and target, but with a folder that does not exist, so
  // writing the file is the step that fails.
  Kamera elsewhere(nullptr, app_.folder() + "/missing", *app_.settings, target_);
  elsewhere.load();
  elsewhere.findChild<QAction*>("Resimcek")->trigger();
  ASSERT_EQ(recorder_.messages.size(), 1);
  EXPECT_TRUE(recorder_.messages[0].startsWith("Resim dosyası kaydedilemedi: Resim42.jpg"));
  // Number 42 was chosen and named in the message, yet the counter stays at 41: it is stored only
  // after the file has been written.
  EXPECT_EQ(Counter(), "41");
  EXPECT_EQ(target_.resim, 0);
  EXPECT_EQ(target_.shownNumber, 0);
}

TEST_F(PictureTest, AFailedRecordUpdateKeepsTheCounterAdvanced) {
  app_.settings->setValue("driver/Resim", "41");
  target_.failWith = "Stok kartı güncellenemedi.";
  // The record is updated last, after the file and the counter, so both of those stay at 42 when
  // it fails. The next picture then gets 43.
  TakePicture();
  EXPECT_EQ(recorder_.messages, QStringList{"Stok kartı güncellenemedi."});
  EXPECT_EQ(Pictures(), QStringList{"Resim42.jpg"});
  EXPECT_EQ(Counter(), "42");
  EXPECT_EQ(target_.shownNumber, 0);

  target_.failWith.clear();
  TakePicture();  // the number that failed is not given again
  EXPECT_EQ(target_.resim, 43);
}

TEST_F(PictureTest, ACounterTheSettingsCannotKeepLeavesTheRecord) {
  // A plain file in the path keeps the folder from being created whatever rights the test runs
  // with, which read-only permissions would not ensure for an administrator.
  QFile blocker(app_.folder() + "/blocked");  // a file where the settings folder should be
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  QSettings broken(app_.folder() + "/blocked/settings.ini", QSettings::IniFormat);
  Kamera kamera(nullptr, app_.folder(), broken, target_);
  kamera.load();
  kamera.findChild<QAction*>("Resimcek")->trigger();
  ASSERT_EQ(recorder_.messages.size(), 1);
  EXPECT_TRUE(recorder_.messages[0].startsWith("Resim numarası ayarlara kaydedilemedi."));
  // The counter is stored before the record is touched, so the item never receives a number that
  // the settings failed to keep.
  EXPECT_EQ(target_.resim, 0);
}

}  // namespace
}  // namespace camera
