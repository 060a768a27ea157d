// The backup copying a database while two other programs (pelvora-mdb processes) keep
// saving into it: every copy archived holds one committed state, a sound file in which
// each save is wholly there or wholly absent.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "backup/zip_archiver.h"
#include "jet/check.h"
#include "jet/database.h"
#include "test_files.h"

namespace backup {
namespace {

using testing::ReadZip;

std::string Std(const QString& path) { return QFile::encodeName(path).toStdString(); }

// One save of a writer: two rows at once.
constexpr const char* kSave =
    "{\"insert\":\"T\",\"row\":[1,\"Çay\"]}\n{\"insert\":\"T\",\"row\":[2,\"Şeker\"]}\n";

TEST(CopyBesideWritersTest, EveryCopyHoldsWholeSavesOnly) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  QDir().mkpath(tmp.path() + "/app");
  QDir().mkpath(tmp.path() + "/out");
  const QString db = tmp.path() + "/app/DataStok.Mdb";
  const jet::TableSchema table{
      "T", {{"N", jet::ColumnType::kLong, 4, 0x03}, {"Ad", jet::ColumnType::kText, 100}}, {}, 0};
  ASSERT_TRUE(jet::Database::Create(Std(db), {table}).ok());
  const QString batch = tmp.path() + "/save.jsonl";
  testing::WriteFile(batch, kSave);
  const std::string apply =
      std::string(PELVORA_MDB) + " apply '" + Std(db) + "' < '" + Std(batch) + "' >/dev/null 2>&1";

  const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  std::atomic<int> saves{0};
  auto write = [&] {
    while (std::chrono::steady_clock::now() < stop) {
      if (std::system(apply.c_str()) == 0) ++saves;
    }
  };
  std::thread first(write), second(write);

  int copies = 0;
  const QString archive = tmp.path() + "/out/Data.ZIP";
  const QString copy = tmp.path() + "/out/copy.mdb";
  // Writes the copy out and says what is wrong with it; empty when it is sound and whole.
  auto problemOf = [&](const QByteArray& bytes) -> std::string {
    QFile::remove(copy);
    testing::WriteFile(copy, bytes);
    auto problems = jet::CheckDatabase(Std(copy));
    if (!problems.ok()) return problems.status().ToString();
    if (!problems->empty()) return problems->front();
    auto opened = jet::Database::Open(Std(copy));
    if (!opened.ok()) return opened.status().ToString();
    auto rows = (*opened)->Read("T");
    if (!rows.ok()) return rows.status().ToString();
    return (*rows)->rows.size() % 2 == 0 ? "" : "half a save";
  };
  while (std::chrono::steady_clock::now() < stop) {
    ZipArchiver zip;
    zip.SetArchiveName(archive);
    zip.AddFiles(tmp.path() + "/app/*.Mdb");
    if (!zip.Make().ok()) continue;  // kept waiting too long: no damage
    const auto members = ReadZip(archive);
    EXPECT_EQ(members.size(), 1u);
    if (members.size() != 1) break;
    EXPECT_EQ(problemOf(members[0].bytes), "") << "copy " << copies;
    ++copies;
  }
  first.join();
  second.join();
  EXPECT_GT(saves.load(), 3);
  EXPECT_GT(copies, 3);
}

}  // namespace
}  // namespace backup
