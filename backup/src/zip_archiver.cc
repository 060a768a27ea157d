#include "backup/zip_archiver.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <new>

#include "data_file_copy.h"
#include "zip_image.h"

namespace backup {
namespace {

// Where files are gathered from, and in which order they go into the archive.
struct Source {
  QString name;
  QString path;
};

// The files of the pattern's folder whose names match its last part, by name; no
// subfolders, never a rollback journal, never the archive being made or its temporary.
QList<Source> Expand(const QString& pattern, const QStringList& exclude) {
  const QFileInfo info(pattern);
  const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(info.fileName()),
                                 QRegularExpression::CaseInsensitiveOption);
  const QDir folder = info.dir();
  QList<Source> found;
  for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
    const QString name = f.fileName();
    if (!match.match(name).hasMatch()) continue;
    if (name.endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive)) continue;
    if (exclude.contains(f.absoluteFilePath())) continue;
    found.append({name, f.absoluteFilePath()});
  }
  return found;
}

std::string Std(const QString& s) { return QFile::encodeName(s).toStdString(); }

jet::Status Stopped() {
  return jet::Status::IoError(QStringLiteral("Yedek almaktan vazgeçildi.").toStdString());
}

jet::Status Refused(const QString& why) { return jet::Status::InvalidArgument(why.toStdString()); }

// A failed step of writing the archive: `text` with the underlying detail in place of %1.
jet::Status Said(const jet::Status& cause, const char* text) {
  return jet::Status::IoError(QString::fromUtf8(text).arg(FailureText(cause)).toStdString());
}

// The copies Make streams the archive from, removed whatever happens.
class Copies {
 public:
  Copies(jet::FileSystem* fs, std::string base) : fs_(fs), base_(std::move(base)) {}
  ~Copies() {
    for (const std::string& path : paths_) (void)fs_->Remove(path);
  }
  Copies(const Copies&) = delete;
  Copies& operator=(const Copies&) = delete;
  // The path of the next copy; a stale one a crash left there is removed first.
  std::string Next() {
    paths_.push_back(base_ + "." + std::to_string(paths_.size() + 1));
    if (fs_->Exists(paths_.back())) (void)fs_->Remove(paths_.back());
    return paths_.back();
  }

 private:
  jet::FileSystem* fs_;
  std::string base_;
  std::vector<std::string> paths_;
};

}  // namespace

ZipArchiver::ZipArchiver(jet::FileSystem* fs, std::chrono::milliseconds lockWait)
    : fs_(fs), lockWait_(lockWait) {}

void ZipArchiver::SetArchiveName(const QString& path) { archive_ = path; }
void ZipArchiver::SetCompressionLevel(int32_t level) { level_ = level; }

void ZipArchiver::AddFiles(const QString& pattern, const QString& option) {
  patterns_.append(pattern);
  options_.append(option);
}

void ZipArchiver::SetProgress(std::function<bool(const ArchiveProgress&)> report) {
  progress_ = std::move(report);
}

QString FailureText(const jet::Status& status) { return QString::fromStdString(status.message()); }

jet::Status ZipArchiver::Make() try {
  if (archive_.isEmpty()) return Refused(QStringLiteral("Arşivin adı verilmedi."));
  if (level_ < 0 || level_ > 9) {
    return Refused(
        QStringLiteral("Sıkıştırma ayarı %1 geçersiz (0 ile 9 arası olmalı).").arg(level_));
  }
  for (const QString& option : options_) {
    if (!option.isEmpty())
      return Refused(QStringLiteral("Dosya eklerken bilinmeyen seçenek: %1").arg(option));
  }
  const QString archive = QFileInfo(archive_).absoluteFilePath();
  const QString temporary = archive + QStringLiteral(".tmp");

  QList<Source> sources;
  QStringList taken;
  for (const QString& pattern : patterns_) {
    for (const Source& source : Expand(pattern, {archive, temporary})) {
      if (taken.contains(source.path)) continue;  // matched by an earlier pattern
      taken.append(source.path);
      sources.append(source);
    }
  }
  if (sources.empty()) {
    return jet::Status::NotFound(QStringLiteral("Arşive eklenecek dosya bulunamadı (%1).")
                                     .arg(patterns_.join(QStringLiteral(", ")))
                                     .toStdString());
  }

  ArchiveProgress progress;
  progress.files = int(sources.size());
  const auto goOn = [&] { return !progress_ || progress_(progress); };
  if (!goOn()) return Stopped();
  const std::string tmp = Std(temporary);
  Copies copies(fs_, tmp);
  std::vector<ZipMember> members;
  for (const Source& source : sources) {
    const std::string copyPath = copies.Next();
    JET_ASSIGN_OR_RETURN(DataFileCopy copy,
                         CopyDataFile(fs_, Std(source.path), copyPath, lockWait_));
    members.push_back({source.name, copyPath, copy.size, copy.crc, copy.modifiedSecs});
    progress.bytesTotal += 2 * copy.size;
    ++progress.filesCopied;
    if (!goOn()) return Stopped();
  }

  StreamWatch watch;
  watch.goOn = [&](uint64_t bytesRead) {
    progress.bytesDone = bytesRead;
    return goOn();
  };
  // Written aside and checked before it takes the archive's name: an archive of that name
  // (a backup of the same second) is replaced only by one known to be good.
  if (jet::Status s = WriteZip(fs_, tmp, members, level_, &watch); !s.ok()) {
    (void)fs_->Remove(tmp);
    return Said(s, "Arşiv yazılamadı: %1");
  }
  jet::Status checked = CheckZip(fs_, tmp, members, &watch);
  if (!checked.ok()) {
    (void)fs_->Remove(tmp);
    if (!watch.failure.ok() && checked.code() != jet::Code::kCorruption)
      return Said(checked, "Arşiv okunamadı: %1");
    return jet::Status::Corruption(
        QStringLiteral("Arşiv doğrulanamadı: %1").arg(FailureText(checked)).toStdString());
  }
  if (jet::Status s = fs_->Rename(tmp, Std(archive)); !s.ok()) {
    (void)fs_->Remove(tmp);
    return Said(s, "Arşiv yerine konamadı: %1");
  }
  // The checked archive now has its name; only the folder entry may not be on disk yet.
  if (jet::Status s = fs_->SyncDirectory(Std(QFileInfo(archive).path())); !s.ok()) {
    return Said(s, "Arşiv yazıldı ama klasöre kalıcı olarak işlenemedi: %1");
  }
  return jet::Status::Ok();
} catch (const std::bad_alloc&) {
  return jet::Status::NotSupported(
      QStringLiteral("Arşiv oluşturulamadı: bellek yetmedi.").toStdString());
}

}  // namespace backup
