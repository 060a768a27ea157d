#include "backup/backup.h"

#include <QAbstractButton>
#include <QDir>
#include <atomic>

#include "backup/take_backup.h"
#include "toolkit/beside_window.h"
#include "toolkit/ui.h"

namespace backup {
namespace {

// One backup at a time in this program, taken and given back on the user-interface thread.
bool running = false;

// What the worker thread and the window share while a backup runs.
struct Shared {
  std::atomic<uint64_t> done{0}, total{0};
  std::atomic<int> filesCopied{0}, files{0};
};

// "Yedek alınıyor" with how far the backup has come: files copied, then bytes packed and
// checked, as a percentage of the whole (copying counts for a tenth).
QString ProgressCaption(const Shared& s) {
  const int files = s.files, copied = s.filesCopied;
  const uint64_t total = s.total, done = s.done;
  int percent = 0;
  if (files > 0) percent = copied * 10 / files;
  if (total > 0 && copied == files) percent = 10 + int(done * 90 / total);
  return QStringLiteral("Yedek alınıyor\n%%1").arg(std::min(percent, 99));
}

}  // namespace

bool BackupRunning() { return running; }

QString BackupRunningText() {
  return QStringLiteral("Yedek alınıyor; bitmesi bekleniyor. Bitince yeniden deneyin.");
}

void BackupDataFiles(QWidget* button, const QString& appFolder, const Clock& clock,
                     jet::FileSystem* fs, const QString& serverConninfo) {
  QWidget* window = button != nullptr ? button->window() : nullptr;
  if (running) {
    toolkit::ShowMessage(window, BackupRunningText());
    return;
  }
  running = true;
  auto* caption = qobject_cast<QAbstractButton*>(button);
  const QString restCaption = caption != nullptr ? caption->text() : QString();
  if (button != nullptr) toolkit::SetBackColor(button, toolkit::colour::kGreen);

  Shared shared;
  BackupOptions options;
  options.fs = fs;
  options.clock = &clock;
  options.serverConninfo = serverConninfo;
  // The clock is read beside too, by TakeBackup: the date before the day folder is made.
  jet::Result<QString> result = jet::Status::IoError("");
  const bool ended = toolkit::RunBesideWindow(
      [&](const std::atomic<bool>& stop) {
        // The program ending stops the archiver, which leaves nothing behind.
        options.progress = [&shared, &stop](const ArchiveProgress& p) {
          shared.files = p.files;
          shared.filesCopied = p.filesCopied;
          shared.total = p.bytesTotal;
          shared.done = p.bytesDone;
          return !stop;
        };
        result = TakeBackup(appFolder, options);
      },
      [&] {
        if (caption != nullptr) caption->setText(ProgressCaption(shared));
      });
  if (caption != nullptr) caption->setText(restCaption);

  if (ended) {
    toolkit::ShowMessage(
        window, result.ok()
                    ? QStringLiteral("Yedek alındı: %1").arg(QDir::toNativeSeparators(*result))
                    : QString::fromStdString(result.status().message()));
  }
  if (button != nullptr) toolkit::SetBackColor(button, toolkit::colour::kYellow);
  running = false;
}

}  // namespace backup
