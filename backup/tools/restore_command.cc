// pelvora-mdb restore ZIP FOLDER: "Geri Yükle" from the command line. Registered with the
// tool from this room, so the engine's tool itself needs neither Qt nor libzip.
#include <QString>

#include "backup/restore.h"
#include "command.h"

namespace backup {
namespace {

int RunRestore(const std::vector<std::string>& args) {
  const auto restored = RestoreBackup(QString::fromLocal8Bit(args[0].c_str()),
                                      QString::fromLocal8Bit(args[1].c_str()));
  if (!restored.ok()) return jet::tool::ReportError(restored.status().message());
  QString text =
      QStringLiteral("Geri yüklendi: %1\n").arg(restored->restored.join(QStringLiteral(", ")));
  if (!restored->undoArchive.isEmpty()) {
    text += QStringLiteral("Önceki dosyaların yedeği: %1\n").arg(restored->undoArchive);
  }
  return jet::tool::WriteOut(text.toStdString()) ? jet::tool::kExitOk : jet::tool::kExitError;
}

const jet::tool::RegisterCommand kRestore(
    {"restore", "ZIP FOLDER", 2, RunRestore,
     "ZIP yedeğini FOLDER klasörüne geri yükler: yedek önce baştan sona denetlenir (her\n"
     "    dosyanın CRC değeri), klasördeki şimdiki dosyaların yedeği DataYedek altına alınır,\n"
     "    sonra her dosya yanına yazılıp denetlenir ve tek bir ad değişikliğiyle yerine\n"
     "    konur (veri dosyası, üzerindeki kayıt işlemleri bitince). Bir hata olursa\n"
     "    dosyalar olduğu gibi kalır."});

}  // namespace
}  // namespace backup
