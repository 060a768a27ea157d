// pelvora-mdb restore ZIP FOLDER: "Geri Yükle" from the command line, a program of its own
// (pelvora-mdb-restore) that pelvora-mdb runs for its "restore" command, so the engine's tool
// itself needs neither Qt nor libzip. Exit 0 when restored, 2 on any failure (the message
// says whether the files are as they were) or wrong arguments.
#include <cstdio>

#include <QString>

#include "backup/restore.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs(
        "usage:\n"
        "  pelvora-mdb restore ZIP FOLDER\n"
        "    ZIP yedeğini FOLDER klasörüne geri yükler: yedek önce baştan sona denetlenir (her\n"
        "    dosyanın CRC değeri), her dosya yanına yazılıp denetlenir, klasördeki şimdiki\n"
        "    dosyaların yedeği DataYedek altına alınır, sonra her dosya tek bir ad\n"
        "    değişikliğiyle yerine konur (veri dosyası, üzerindeki kayıt işlemi bitince).\n"
        "    Bir hata olursa dosyalar olduğu gibi kalır.\n",
        stderr);
    return 2;
  }
  const auto restored =
      backup::RestoreBackup(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
  if (!restored.ok()) {
    std::fprintf(stderr, "pelvora-mdb: %s\n", restored.status().message().c_str());
    return 2;
  }
  QString text =
      QStringLiteral("Geri yüklendi: %1\n").arg(restored->restored.join(QStringLiteral(", ")));
  if (!restored->undoArchive.isEmpty())
    text += QStringLiteral("Önceki dosyaların yedeği: %1\n").arg(restored->undoArchive);
  const QByteArray out = text.toUtf8();
  return std::fwrite(out.constData(), 1, size_t(out.size()), stdout) == size_t(out.size()) &&
                 std::fflush(stdout) == 0
             ? 0
             : 2;
}
