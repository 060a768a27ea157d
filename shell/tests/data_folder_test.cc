// The data folder of an installed program: made on the first start with the empty data
// files, and never a file replaced that is already there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shell/data_folder.h"

namespace shell {
namespace {

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    QDir().mkpath(templates_);
    Write(templates_ + "/DataCari.Mdb", "empty accounts");
    Write(templates_ + "/DataStok.Mdb", "empty stock");
    Write(templates_ + "/pelvora-autostart.desktop", "not data");
  }
  QStringList Names() const { return QDir(user_).entryList(QDir::Files, QDir::Name); }

  QTemporaryDir root_;
  const QString program_ = root_.path() + "/bin";
  const QString templates_ = root_.path() + "/share/pelvora";
  const QString user_ = root_.path() + "/home/.local/share/Pelvora";
};

TEST_F(DataFolderTest, AFolderInstallKeepsItsOwnFolderAndMakesNothing) {
  const DataFolder data = PrepareDataFolder(program_, QString(), user_);
  EXPECT_EQ(data.path, program_);
  EXPECT_TRUE(data.problem.isEmpty());
  EXPECT_FALSE(QDir(user_).exists());
}

TEST_F(DataFolderTest, TheFirstStartMakesTheFolderWithTheEmptyFiles) {
  const DataFolder data = PrepareDataFolder(program_, templates_, user_);
  EXPECT_EQ(data.path, user_);
  EXPECT_TRUE(data.problem.isEmpty()) << data.problem.toStdString();
  EXPECT_EQ(Names(), QStringList({"DataCari.Mdb", "DataStok.Mdb"}));  // no temporary left
  EXPECT_EQ(Read(user_ + "/DataStok.Mdb"), "empty stock");
}

// The shop's own files stay as they are, whatever their letter case; only a missing one is
// put in, and a second start changes nothing.
TEST_F(DataFolderTest, FilesAlreadyThereAreNeverReplaced) {
  QDir().mkpath(user_);
  Write(user_ + "/datacari.mdb", "the shop's accounts");
  ASSERT_TRUE(PrepareDataFolder(program_, templates_, user_).problem.isEmpty());
  EXPECT_EQ(Names(), QStringList({"DataStok.Mdb", "datacari.mdb"}));
  EXPECT_EQ(Read(user_ + "/datacari.mdb"), "the shop's accounts");

  Write(user_ + "/DataStok.Mdb", "a year of sales");
  ASSERT_TRUE(PrepareDataFolder(program_, templates_, user_).problem.isEmpty());
  EXPECT_EQ(Read(user_ + "/DataStok.Mdb"), "a year of sales");
  EXPECT_EQ(Names().size(), 2);
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeIsSaidInTurkish) {
  QDir().mkpath(root_.path() + "/home");
  Write(root_.path() + "/home/.local", "a file where the folder would go");
  const DataFolder data = PrepareDataFolder(program_, templates_, root_.path() + "/home/.local/x");
  EXPECT_EQ(data.problem.toStdString(),
            ("Veri klasörü oluşturulamadı: " + root_.path() + "/home/.local/x").toStdString());
}

}  // namespace
}  // namespace shell
