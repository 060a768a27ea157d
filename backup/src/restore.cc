#include "backup/restore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <new>

#include "backup/take_backup.h"
#include "jet/replace.h"
#include "data_file_copy.h"
#include "zip_image.h"

namespace backup {
namespace {

std::string Std(const QString& s) { return QFile::encodeName(s).toStdString(); }
QString Text(const jet::Status& s) { return QString::fromStdString(s.message()); }

const QString kUntouched = QStringLiteral("Dosyalarınız olduğu gibi duruyor.");

jet::Status Failed(const QString& why) {
  return jet::Status::IoError(
      QStringLiteral("Geri yüklenemedi.\n%1\n%2").arg(why, kUntouched).toStdString());
}

bool IsDatabase(const QString& name) {
  return name.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive);
}

// A member a backup makes: a plain file name the backup's patterns take, never a journal.
// Anything else (a folder part, "..", another kind of file) is refused before a byte is
// written, so an archive cannot put a file anywhere else or of another kind.
bool IsBackupMemberName(const QString& name) {
  static const QRegularExpression kPlain(QStringLiteral("^[^/\\\\:\\x00]+\\.(mdb|dat|txt)$"),
                                         QRegularExpression::CaseInsensitiveOption);
  return kPlain.match(name).hasMatch() && name != QStringLiteral(".") &&
         !name.startsWith(QStringLiteral(".."));
}

// The file in `folder` that `name` stands for: its present spelling when one exists in
// another letter case (a shop's "DataCari.mdb"), else the name as stored.
QString TargetIn(const QString& folder, const QString& name) {
  const QDir dir(folder);
  for (const QString& present : dir.entryList(QDir::Files | QDir::Hidden)) {
    if (present.compare(name, Qt::CaseInsensitive) == 0) return dir.absoluteFilePath(present);
  }
  return dir.absoluteFilePath(name);
}

QString CopyPathFor(const QString& target) { return target + QStringLiteral(".restoring"); }

// What a restore works on: each member, the file it replaces and the copy beside it.
struct Placement {
  QString name;
  QString target;
  QString copy;
};

jet::Status CheckMembers(const std::vector<ZipMember>& members) {
  if (members.empty()) return Failed(QStringLiteral("Yedekte hiç dosya yok."));
  QStringList seen;
  for (const ZipMember& m : members) {
    if (!IsBackupMemberName(m.name)) {
      return Failed(
          QStringLiteral("Yedekte bir yedeğin taşımadığı bir dosya adı var: %1").arg(m.name));
    }
    if (seen.contains(m.name, Qt::CaseInsensitive)) {
      return Failed(QStringLiteral("Yedekte %1 birden çok kez var.").arg(m.name));
    }
    seen.append(m.name);
  }
  return jet::Status::Ok();
}

void RemoveCopies(jet::FileSystem* fs, const std::vector<Placement>& placements) {
  for (const Placement& p : placements) {
    const std::string copy = Std(p.copy);
    if (fs->Exists(copy)) (void)fs->Remove(copy);
  }
}

// The member written beside its file, given the file's owner and mode, and checked when it
// is a database.
jet::Status WriteBeside(jet::FileSystem* fs, const QString& archive, size_t index,
                        const Placement& p, StreamWatch* watch) {
  const std::string copy = Std(p.copy), target = Std(p.target);
  if (fs->Exists(copy)) JET_RETURN_IF_ERROR(fs->Remove(copy));  // a crashed restore's
  if (jet::Status s = ExtractZipMember(fs, Std(archive), index, copy, watch); !s.ok()) {
    return jet::Status::IoError(
        QStringLiteral("%1 yazılamadı: %2").arg(p.name, Text(s)).toStdString());
  }
  if (fs->Exists(target)) {
    auto ownership = fs->Ownership(target);
    jet::Status s = ownership.ok() ? fs->SetOwnership(copy, *ownership) : ownership.status();
    if (!s.ok()) {
      return jet::Status::IoError(
          QStringLiteral("%1 dosyasının sahibi ve izinleri yedekten gelen kopyaya verilemedi: %2")
              .arg(QFileInfo(p.target).fileName(), Text(s))
              .toStdString());
    }
  }
  if (!IsDatabase(p.name)) return jet::Status::Ok();
  // The bytes are those backed up (their CRC-32 held); that they make an Access file is what
  // a backup checked of them too. A full check would cost the file's size in memory.
  std::vector<uint8_t> first(4096);
  auto opened = fs->Open(copy, jet::OpenMode::kReadOnly);
  auto size = opened.ok() ? (*opened)->Size() : jet::Result<uint64_t>(opened.status());
  if (!size.ok()) return size.status();
  if (*size < first.size()) first.resize(size_t(*size));
  JET_RETURN_IF_ERROR((*opened)->Read(0, first));
  if (!LooksLikeJetFile(*size, first)) {
    return jet::Status::Corruption(
        QStringLiteral("Yedekteki %1 sağlam bir veri dosyası değil (%2 bayt; boş ya da bozuk).")
            .arg(p.name)
            .arg(*size)
            .toStdString());
  }
  return jet::Status::Ok();
}

// Puts the copy in its file's place: a database under its exclusive lock, any other file by
// a rename alone (nothing else writes those while the program waits for the restore).
jet::Status Replace(jet::FileSystem* fs, const Placement& p) {
  if (IsDatabase(p.name)) return jet::ReplaceDataFile(Std(p.target), Std(p.copy), fs);
  JET_RETURN_IF_ERROR(fs->Rename(Std(p.copy), Std(p.target)));
  return fs->SyncDirectory(Std(QFileInfo(p.target).path()));
}

jet::Result<RestoreOutcome> Restore(const QString& given, const QString& folderGiven,
                                    const RestoreOptions& options) {
  jet::FileSystem* fs = options.fs;
  const QString archive = QFileInfo(given).absoluteFilePath();
  const QString folder = QDir(folderGiven).absolutePath();
  const auto step = [&](const QString& text, int percent) {
    if (options.progress) options.progress(text, percent);
  };
  if (!QFileInfo(folder).isDir()) {
    return Failed(QStringLiteral("Klasör bulunamadı: %1").arg(QDir::toNativeSeparators(folder)));
  }

  step(QStringLiteral("Yedek denetleniyor…"), 0);
  StreamWatch watch;
  auto members = VerifyZip(fs, Std(archive), &watch);
  if (!members.ok()) {
    return Failed(QStringLiteral("Yedek bozuk ya da okunamıyor (%1): %2")
                      .arg(QDir::toNativeSeparators(archive), Text(members.status())));
  }
  JET_RETURN_IF_ERROR(CheckMembers(*members));
  std::vector<Placement> placements;
  for (const ZipMember& m : *members) {
    const QString target = TargetIn(folder, m.name);
    placements.push_back({m.name, target, CopyPathFor(target)});
  }

  for (size_t i = 0; i < placements.size(); ++i) {
    step(QStringLiteral("%1 yedekten çıkarılıyor…").arg(placements[i].name),
         20 + int(40 * i / placements.size()));
    if (jet::Status s = WriteBeside(fs, archive, i, placements[i], &watch); !s.ok()) {
      RemoveCopies(fs, placements);
      return Failed(Text(s));
    }
  }

  step(QStringLiteral("Şimdiki dosyaların yedeği alınıyor…"), 60);
  RestoreOutcome outcome;
  BackupOptions undo;
  undo.fs = fs;
  undo.clock = options.clock;
  undo.replaceSameSecond = false;
  auto undone = TakeBackup(folder, undo);
  if (undone.ok()) {
    outcome.undoArchive = *undone;
  } else if (undone.status().code() != jet::Code::kNotFound) {  // none: nothing to keep
    RemoveCopies(fs, placements);
    return Failed(QStringLiteral("Geri yüklemeden önce şimdiki dosyaların yedeği alınamadı:\n%1")
                      .arg(Text(undone.status())));
  }

  step(QStringLiteral("Dosyalar yerine konuyor…"), 90);
  for (size_t i = 0; i < placements.size(); ++i) {
    const Placement& p = placements[i];
    if (jet::Status s = Replace(fs, p); !s.ok()) {
      // The rename done, only the folder's sync failed: the file is the restored one.
      if (!fs->Exists(Std(p.copy))) outcome.restored.append(QFileInfo(p.target).fileName());
      RemoveCopies(fs, placements);
      if (outcome.restored.isEmpty()) return Failed(Text(s));
      return jet::Status::IoError(
          QStringLiteral("Geri yükleme yarıda kaldı: %1 yerine konamadı (%2).\n"
                         "Geri yüklenen dosyalar: %3. Öncekiler şu yedekte duruyor: %4")
              .arg(QFileInfo(p.target).fileName(), Text(s),
                   outcome.restored.join(QStringLiteral(", ")),
                   QDir::toNativeSeparators(outcome.undoArchive))
              .toStdString());
    }
    outcome.restored.append(QFileInfo(p.target).fileName());
  }
  step(QStringLiteral("Geri yüklendi."), 100);
  return outcome;
}

}  // namespace

QDateTime BackupTakenAt(const QString& path) {
  const QFileInfo info(path);
  static const QRegularExpression kName(QStringLiteral("^(\\d{6})Data(-\\d+)?\\.ZIP$"),
                                        QRegularExpression::CaseInsensitiveOption);
  const auto match = kName.match(info.fileName());
  if (!match.hasMatch()) return {};
  const QDate day = QDate::fromString(info.dir().dirName(), QStringLiteral("yyyyMMdd"));
  const QTime time = QTime::fromString(match.captured(1), QStringLiteral("HHmmss"));
  if (!day.isValid() || !time.isValid()) return {};
  return QDateTime(day, time);
}

QString BackupTimeText(const QDateTime& taken) {
  return taken.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

std::vector<BackupEntry> ListBackups(const QString& appFolder, jet::FileSystem* fs) {
  std::vector<BackupEntry> found;
  const QDir root(BackupRoot(appFolder));
  for (const QString& day : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QDir dayDir(root.absoluteFilePath(day));
    for (const QString& name : dayDir.entryList(QDir::Files)) {
      BackupEntry entry;
      entry.path = dayDir.absoluteFilePath(name);
      entry.taken = BackupTakenAt(entry.path);
      if (!entry.taken.isValid()) continue;
      if (auto members = ListZip(fs, Std(entry.path)); members.ok()) {
        for (const ZipMember& m : *members) entry.files.append(m.name);
      }
      found.push_back(std::move(entry));
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const BackupEntry& a, const BackupEntry& b) {
    return a.taken != b.taken ? a.taken > b.taken : a.path > b.path;
  });
  return found;
}

jet::Result<RestoreOutcome> RestoreBackup(const QString& archive, const QString& folder,
                                          const RestoreOptions& options) try {
  return Restore(archive, folder, options);
} catch (const std::bad_alloc&) {
  return Failed(QStringLiteral("Bellek yetmedi."));
}

}  // namespace backup
