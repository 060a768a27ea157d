/*
 * Dumps a PostgreSQL database into one file with pg_dump, then has pg_restore list that file to
 * see that it can be read. Both programs go through Run, which blocks until they end or keepGoing
 * says to stop, and gives back an empty string for success. After a failure or a stop the file is
 * removed.
 */
#include "backup/server_dump.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace backup {
namespace {

// Runs `program` with `arguments` to its end; empty when it ended well, else why not.
QString Run(const QString& program, const QStringList& arguments,
            const std::function<bool()>& keepGoing) {
  const QString path = QStandardPaths::findExecutable(program);
  if (path.isEmpty()) {
    return QStringLiteral("%1 bulunamadı (postgresql-client-15 kurulu olmalı).").arg(program);
  }
  QProcess process;
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.setStandardOutputFile(QProcess::nullDevice());
  process.start(path, arguments);
  if (!process.waitForStarted()) return QStringLiteral("%1 başlatılamadı.").arg(program);
  // Waits in slices of 200 ms, so keepGoing is asked about five times a second. A false return can
  // also mean that the program has already ended, hence the look at its state.
  while (!process.waitForFinished(200)) {
    if (process.state() == QProcess::NotRunning) break;
    if (keepGoing && !keepGoing()) {
      process.kill();
      // Lets the killed program go first, so that it is not still writing when DumpServer removes
      // the file.
      process.waitForFinished();
      return QStringLiteral("Yedek almaktan vazgeçildi.");
    }
  }
  // The exit code means something only after a normal exit, so a crash is ruled out as well.
  if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) return {};
  // libpq's and the tools' own words name the server by host and port, never a password.
  const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
  return QStringLiteral("%1 başarısız oldu%2").arg(program, said.isEmpty() ? "." : ": " + said);
}

}  // namespace

jet::Status DumpServer(const QString& conninfo, const QString& file,
                       const std::function<bool()>& keepGoing) {
  // Clears away an earlier dump, so that what is checked below comes from this run.
  QFile::remove(file);
  QString failure = Run(QStringLiteral("pg_dump"),
                        {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                         QStringLiteral("--file=") + file, QStringLiteral("--dbname=") + conninfo},
                        keepGoing);
  if (failure.isEmpty()) {
    failure = Run(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}, keepGoing);
    if (!failure.isEmpty()) failure = QStringLiteral("Sunucunun dökümü okunamıyor: ") + failure;
  } else {
    failure = QStringLiteral("Sunucunun dökümü alınamadı: ") + failure;
  }
  if (failure.isEmpty()) return jet::Status::Ok();
  QFile::remove(file);
  return jet::Status::IoError(failure.toStdString());
}

}  // namespace backup
