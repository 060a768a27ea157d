// The backup of a shop on a database server that does not answer: said in Turkish in the
// tools' own words, naming no password, and nothing left behind (no archive, no dump).
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "backup/take_backup.h"
#include "test_files.h"

namespace backup {
namespace {

TEST(ServerDumpTest, AServerThatDoesNotAnswerIsSaidAndLeavesNothing) {
  QTemporaryDir app;
  ASSERT_TRUE(app.isValid());
  testing::WriteFile(app.filePath(QStringLiteral("Ayar.Dat")), "ayar");
  qputenv("PGPASSWORD", "gizli123");
  BackupOptions options;
  // Nothing listens on port 1 of the loopback: the connection is refused at once.
  options.serverConninfo =
      QStringLiteral("host=127.0.0.1 port=1 dbname=dukkan user=kasa connect_timeout=2");
  const auto taken = TakeBackup(app.path(), options);
  qunsetenv("PGPASSWORD");
  ASSERT_FALSE(taken.ok());
  const QString said = QString::fromStdString(taken.status().message());
  EXPECT_TRUE(said.startsWith(QStringLiteral("Yedek alınamadı.\nSunucunun dökümü alınamadı: ")))
      << said.toStdString();
  EXPECT_FALSE(said.contains(QStringLiteral("gizli123"))) << said.toStdString();
  EXPECT_EQ(testing::FilesUnder(BackupRoot(app.path())), QStringList());
  EXPECT_EQ(testing::FilesUnder(app.path()), QStringList({"Ayar.Dat"}));
}

}  // namespace
}  // namespace backup
