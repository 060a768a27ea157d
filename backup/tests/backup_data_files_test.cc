// "Yedek Al" end to end in a temporary application folder: folder and archive names from
// an injected clock, what is archived, the button's colours, the busy cursor, the messages.
#include "backup/backup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <future>

#include "test_files.h"
#include "toolkit/ui.h"

namespace backup {
namespace {

using testing::FilesUnder;
using testing::NamesOf;
using testing::ReadFile;
using testing::ReadZip;
using testing::SomeAccessBytes;
using testing::SomeBytes;
using testing::WriteFile;

// Hands out a fixed date and time and lets the test look around at each read.
class FakeClock final : public Clock {
 public:
  FakeClock(QDate date, QTime time) : date_(date), time_(time) {}
  std::function<void()> onToday, onNow;
  QDate Today() const override {
    if (onToday) onToday();
    return date_;
  }
  QTime Now() const override {
    if (onNow) onNow();
    return time_;
  }

 private:
  QDate date_;
  QTime time_;
};

const QDate kDay(2024, 1, 31);

class BackupDataFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    app_ = tmp_.path() + "/Pelvora";
    Put("DataCari.Mdb", SomeAccessBytes(90000, 1));
    Put("DataStok.Mdb", SomeAccessBytes(250000, 2));
    Put("StokHarGrid.Dat", "\"StokAd\",2400,#TRUE#\r\n");
    Put("Kasa notları.txt", "Çarşamba sayım var.\n");
    toolkit::SetMessageHook([this](const QString& text) {
      messages_.append(text);
      colourAtMessage_ = toolkit::BackColor(&button_);
      cursorAtMessage_ = QGuiApplication::overrideCursor() != nullptr;
    });
    toolkit::SetBackColor(&button_, toolkit::colour::kGreen);  // as the menu click leaves it
  }
  void TearDown() override { toolkit::SetMessageHook({}); }

  void Put(const QString& name, const QByteArray& bytes) { WriteFile(app_ + "/" + name, bytes); }
  QString Backups() const { return app_ + "/DataYedek"; }
  void Run(const Clock& clock) { BackupDataFiles(&button_, app_, clock); }
  void Run(QTime time) { Run(FakeClock(kDay, time)); }
  // The end message of a backup into `relative` under the backup folder.
  QString TakenText(const QString& relative) const {
    return "Yedek alındı: " + QDir::toNativeSeparators(Backups() + "/" + relative);
  }
  void ExpectYellowAndQuiet() {
    EXPECT_EQ(toolkit::BackColor(&button_), toolkit::colour::kYellow);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }

  QTemporaryDir tmp_;
  QString app_;
  QPushButton button_{QStringLiteral("Yedek Al")};
  QStringList messages_;
  QColor colourAtMessage_;
  bool cursorAtMessage_ = false;
};

// The backup runs beside the window: while it works (held up here in the clock until the
// window has painted, shown its caption and taken the second tap, however long that takes
// on a loaded machine), the window paints, the green button's caption counts up, and a
// second tap starts nothing.
TEST_F(BackupDataFilesTest, RunsBesideTheWindowWhichPaintsShowsProgressAndTakesNoSecondTap) {
  button_.show();
  QCoreApplication::processEvents();
  int paints = 0;
  struct PaintCounter : QObject {
    int* paints;
    explicit PaintCounter(int* p) : paints(p) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++*paints;
      return false;
    }
  } counter(&paints);
  button_.installEventFilter(&counter);

  // The clock holds the worker until the probe has seen all that; the bound only keeps a
  // backup that blocks the window from hanging the test (which then fails).
  std::promise<void> seen;
  std::future<void> hold = seen.get_future();
  bool released = false;
  FakeClock clock(kDay, QTime(14, 5, 9));
  clock.onNow = [&hold] { hold.wait_for(std::chrono::seconds(20)); };
  QStringList captions;
  QList<QColor> colours;
  bool tapped = false;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    captions.append(button_.text());
    colours.append(toolkit::BackColor(&button_));
    if (!tapped && BackupRunning()) {
      tapped = true;
      Run(QTime(14, 5, 10));  // the second tap
    }
    if (!released && tapped && paints > 0 && captions.contains("Yedek alınıyor\n%0")) {
      released = true;
      seen.set_value();
    }
  });
  probe.start(20);
  ASSERT_FALSE(QFileInfo::exists(Backups()));
  Run(clock);
  probe.stop();

  EXPECT_TRUE(tapped);
  EXPECT_EQ(FilesUnder(Backups()), QStringList{"20240131/140509Data.ZIP"});
  EXPECT_EQ(messages_, (QStringList{BackupRunningText(), TakenText("20240131/140509Data.ZIP")}));
  EXPECT_GT(paints, 0) << "the window must paint while the backup works";
  EXPECT_TRUE(captions.contains("Yedek alınıyor\n%0")) << captions.join('|').toStdString();
  for (const QColor& c : colours) EXPECT_EQ(c, toolkit::colour::kGreen);
  EXPECT_EQ(colourAtMessage_, toolkit::colour::kGreen);
  EXPECT_EQ(button_.text(), "Yedek Al");
  EXPECT_FALSE(BackupRunning());
  ExpectYellowAndQuiet();
}

TEST_F(BackupDataFilesTest, TheDateIsReadBeforeTheDayFolderIsMadeAndTheTimeAfter) {
  // Started at 23:59:59.9 on the 31st; the time is read after midnight.
  FakeClock clock(kDay, QTime(0, 0, 0));
  const QString dayFolder = Backups() + "/20240131";
  bool folderAtDate = true, folderAtTime = false;
  clock.onToday = [&] { folderAtDate = QFileInfo::exists(dayFolder); };
  clock.onNow = [&] { folderAtTime = QFileInfo(dayFolder).isDir(); };
  Run(clock);
  EXPECT_FALSE(folderAtDate);
  EXPECT_TRUE(folderAtTime);
  EXPECT_EQ(FilesUnder(Backups()), QStringList{"20240131/000000Data.ZIP"});
}

TEST_F(BackupDataFilesTest, LaterBackupsOfTheDayUseItsFolderAndTheSameSecondReplaces) {
  Run(QTime(9, 0, 0));
  WriteFile(Backups() + "/20240131/okundu.txt", "elle konmuş");
  Run(QTime(17, 30, 5));
  EXPECT_EQ(FilesUnder(Backups()), (QStringList{"20240131/090000Data.ZIP",
                                                "20240131/173005Data.ZIP", "20240131/okundu.txt"}));

  Put("DataCari.Mdb", SomeAccessBytes(91000, 5));
  Run(QTime(17, 30, 5));
  EXPECT_EQ(FilesUnder(Backups()).size(), 3);  // replaced, and nothing left beside it
  const auto members = ReadZip(Backups() + "/20240131/173005Data.ZIP");
  ASSERT_FALSE(members.empty());
  EXPECT_EQ(members[0].name, "DataCari.Mdb");
  EXPECT_EQ(members[0].bytes, ReadFile(app_ + "/DataCari.Mdb"));
  EXPECT_EQ(messages_,
            (QStringList{TakenText("20240131/090000Data.ZIP"), TakenText("20240131/173005Data.ZIP"),
                         TakenText("20240131/173005Data.ZIP")}));
}

TEST_F(BackupDataFilesTest, TheArchivePassesUnzipAndHoldsTheFilesByteForByte) {
  const QString unzip = QStandardPaths::findExecutable("unzip");
  if (unzip.isEmpty()) GTEST_SKIP() << "unzip is not installed";
  Run(QTime(14, 5, 9));
  const QString archive = Backups() + "/20240131/140509Data.ZIP";

  QProcess test;
  test.start(unzip, {"-t", archive});
  ASSERT_TRUE(test.waitForFinished());
  EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();

  const QStringList names = {"DataCari.Mdb", "DataStok.Mdb", "StokHarGrid.Dat", "Kasa notları.txt"};
  QProcess list;
  list.start(unzip, {"-Z1", archive});
  ASSERT_TRUE(list.waitForFinished());
  EXPECT_EQ(QString::fromUtf8(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts), names);
  for (const QString& name : names) {
    QProcess extract;
    extract.start(unzip, {"-p", archive, name});
    ASSERT_TRUE(extract.waitForFinished());
    EXPECT_EQ(extract.readAllStandardOutput(), ReadFile(app_ + "/" + name)) << name.toStdString();
  }
}

TEST_F(BackupDataFilesTest, PatternsIgnoreLetterCaseAndLeavePicturesAndSubfoldersOut) {
  const QStringList taken = {"stok2023.MDB", "stokhargrid.dat", "NOT.TXT", "Liste.Txt"};
  const QStringList left = {"Resim1.jpg",     "Resim2.Jpg",    "eski.mdbx",
                            "Arşiv/Eski.Mdb", "Arşiv/not.txt", "DataYedek/elle.txt"};
  QFile::remove(app_ + "/StokHarGrid.Dat");
  for (const QString& name : taken + left) {
    const uint32_t seed = uint32_t(name.size());
    Put(name, name.endsWith(".mdb", Qt::CaseInsensitive) ? SomeAccessBytes(700, seed)
                                                         : SomeBytes(700, seed));
  }
  Put("DataCari.Mdb-journal", "");      // left by a finished transaction: nothing to roll back
  QDir().mkpath(app_ + "/Klasör.txt");  // a folder that matches a pattern
  Run(QTime(14, 5, 9));

  EXPECT_EQ(messages_, QStringList{TakenText("20240131/140509Data.ZIP")});
  const auto members = ReadZip(Backups() + "/20240131/140509Data.ZIP");
  EXPECT_EQ(NamesOf(members),
            (QStringList{"DataCari.Mdb", "DataStok.Mdb", "stok2023.MDB", "stokhargrid.dat",
                         "Kasa notları.txt", "Liste.Txt", "NOT.TXT"}));
  for (const auto& m : members)
    EXPECT_EQ(m.bytes, ReadFile(app_ + "/" + m.name)) << m.name.toStdString();
}

TEST_F(BackupDataFilesTest, AnArchiverFailureShowsItsTextThenTheButtonTurnsYellow) {
  Put("DataStok.Mdb", QByteArray());  // emptied, as by a compact that replaced it meanwhile
  Run(QTime(14, 5, 9));
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith("Yedek alınamadı.")) << messages_[0].toStdString();
  EXPECT_TRUE(messages_[0].contains("DataStok.Mdb sağlam bir Access veri dosyası değil"))
      << messages_[0].toStdString();
  EXPECT_EQ(colourAtMessage_, toolkit::colour::kGreen);  // yellow only once the box is closed
  EXPECT_FALSE(cursorAtMessage_);
  EXPECT_EQ(FilesUnder(Backups()), QStringList{});
  ExpectYellowAndQuiet();
}

TEST_F(BackupDataFilesTest, NothingToArchiveIsSaidPlainly) {
  for (const char* name : {"DataCari.Mdb", "DataStok.Mdb", "StokHarGrid.Dat", "Kasa notları.txt"}) {
    QFile::remove(app_ + "/" + name);
  }
  Put("Resim1.jpg", SomeBytes(1000, 6));
  Run(QTime(14, 5, 9));
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].contains("eklenecek dosya bulunamadı")) << messages_[0].toStdString();
  EXPECT_EQ(FilesUnder(Backups()), QStringList{});
  ExpectYellowAndQuiet();
}

TEST_F(BackupDataFilesTest, AFileWhereAFolderShouldBeIsReportedAndLeftAlone) {
  for (const QString& blocker : {QString("DataYedek"), QString("DataYedek/20240131")}) {
    SCOPED_TRACE(blocker.toStdString());
    QFile::remove(Backups());
    QDir(Backups()).removeRecursively();
    messages_.clear();
    Put(blocker, "bir dosya");
    Run(QTime(14, 5, 9));
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(QDir::toNativeSeparators(app_ + "/" + blocker)))
        << messages_[0].toStdString();
    EXPECT_EQ(ReadFile(app_ + "/" + blocker), "bir dosya");
    EXPECT_FALSE(QFileInfo::exists(Backups() + "/20240131/140509Data.ZIP"));
    ExpectYellowAndQuiet();
  }
}

TEST_F(BackupDataFilesTest, RunsWithoutAButton) {
  BackupDataFiles(nullptr, app_, FakeClock(kDay, QTime(8, 0, 0)));
  EXPECT_EQ(FilesUnder(Backups()), QStringList{"20240131/080000Data.ZIP"});
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace backup
