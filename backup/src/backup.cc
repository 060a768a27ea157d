#include "backup/backup.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include "backup/zip_archiver.h"
#include "jet/file_system.h"
#include "toolkit/ui.h"

namespace backup {
namespace {

const QString kNotTaken = QStringLiteral("Yedek alınamadı.");

// The busy cursor, for as long as the backup works.
class BusyCursor {
 public:
  BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// Uses the folder at `path`, or makes it; the message to show when neither works.
QString UseOrMakeFolder(const QString& path) {
  const QFileInfo info(path);
  if (info.isDir()) return {};
  const QString shown = QDir::toNativeSeparators(path);
  if (info.exists() || info.isSymLink()) {
    return QStringLiteral("%1\nYedek klasörü açılamadı: %2 adında bir dosya var.")
        .arg(kNotTaken, shown);
  }
  if (!QDir().mkdir(path)) {
    return QStringLiteral("%1\nYedek klasörü oluşturulamadı: %2").arg(kNotTaken, shown);
  }
  (void)jet::FileSystem::Default()->SyncDirectory(QFile::encodeName(info.path()).toStdString());
  return {};
}

QString DayName(const QDate& d) {
  return QString::asprintf("%04d%02d%02d", d.year(), d.month(), d.day());
}
QString TimeName(const QTime& t) {
  return QString::asprintf("%02d%02d%02d", t.hour(), t.minute(), t.second());
}

// The backup itself; the message to show, or empty on success.
QString TakeBackup(const QString& appFolder, const Clock& clock) {
  const QString root = QDir(appFolder).absolutePath() + QStringLiteral("/DataYedek");
  if (QString failure = UseOrMakeFolder(root); !failure.isEmpty()) return failure;
  const QString day = root + QLatin1Char('/') + DayName(clock.Today());
  if (QString failure = UseOrMakeFolder(day); !failure.isEmpty()) return failure;
  const QString archive =
      day + QLatin1Char('/') + TimeName(clock.Now()) + QStringLiteral("Data.ZIP");

  ZipArchiver archiver;
  archiver.SetArchiveName(archive);
  archiver.SetCompressionLevel(0);
  for (const char* pattern : {"*.Mdb", "*.Dat", "*.txt"}) {
    archiver.AddFiles(QDir(appFolder).absoluteFilePath(QLatin1String(pattern)));
  }
  if (jet::Status made = archiver.Make(); !made.ok())
    return kNotTaken + QLatin1Char('\n') + FailureText(made);
  return {};
}

}  // namespace

void BackupDataFiles(QWidget* button, const QString& appFolder, const Clock& clock) {
  if (button != nullptr) {
    toolkit::SetBackColor(button, toolkit::colour::kGreen);
    button->repaint();  // the work below keeps the event loop from painting it
  }
  QString failure;
  {
    BusyCursor busy;
    failure = TakeBackup(appFolder, clock);
  }
  if (!failure.isEmpty())
    toolkit::ShowMessage(button != nullptr ? button->window() : nullptr, failure);
  if (button != nullptr) toolkit::SetBackColor(button, toolkit::colour::kYellow);
}

}  // namespace backup
