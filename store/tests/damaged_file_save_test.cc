// Damaged data files as the store meets them. A save into one: when the engine meets a page
// still in use that another writer marked free, the save is refused with a Turkish message
// that names the file as damaged, and nothing of it reaches the file. A file cut short past
// its table definitions: named as unreadable as soon as a data source opens the table,
// not at the first search.
#include <gtest/gtest.h>

#include <QFile>

#include "jet/check.h"
#include "page_damage.h"
#include "store/data_source.h"
#include "store/data_sources.h"
#include "store/record_set.h"
#include "store/store_error.h"
#include "store_fixture.h"

namespace store::testing {
namespace {

class DamagedFileSave : public StoreTest {};

TEST_F(DamagedFileSave, ASaleMeetingAPageMarkedFreeIsRefusedNamingTheFile) {
  std::vector<std::vector<jet::Value>> movements;
  for (int n = 0; n < 400; ++n)
    movements.push_back(Movement("S" + std::to_string(n % 7), 45000 + n));
  Insert(StokFile(), "StokHareket", movements);
  const std::string path = StokFile().toStdString();
  ASSERT_NE(jet::testing::DamageDataPage(jet::FileSystem::Default(), path, "StokHareket",
                                         jet::testing::PageDamage::kMarkedFree),
            0u);
  auto damage = jet::CheckDatabase(path);
  ASSERT_TRUE(damage.ok() && !damage->empty());
  QFile file(StokFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  file.close();

  auto har = Open("DataStokHar", StokFile(), "StokHareket");
  QString message;
  try {
    auto set = har->Recordset();
    TransactionScope scope({set.get()});
    for (int n = 0; n < 400; ++n) {  // a long sale: it needs new pages
      set->AddNew();
      set->SetField(0, QStringLiteral("Ali"));
      set->SetField(1, QStringLiteral("Çay"));
      set->SetField(2, QStringLiteral("1"));
      set->Update();
    }
    scope.Commit();
  } catch (const StoreError& e) {
    message = e.message();
  }
  EXPECT_EQ(message, QStringLiteral("Kayıt kaydedilemedi. DataStok.Mdb veri dosyası bozuk; bu "
                                    "dosyaya hiçbir şey yazılmadı. Dosyayı yedekten geri alın."));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll() == bytes) << "a refused save changed the file";
  auto after = jet::CheckDatabase(path);
  ASSERT_TRUE(after.ok());
  EXPECT_EQ(*after, *damage);
}

TEST_F(DamagedFileSave, AFileCutShortIsNamedWhenItsSourceOpens) {
  std::vector<std::vector<jet::Value>> movements;
  for (int n = 0; n < 3000; ++n)
    movements.push_back(Movement("S" + std::to_string(n % 7), 45000 + n));
  Insert(StokFile(), "StokHareket", movements);
  QFile file(StokFile());
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  const qint64 pages = file.size() / 4096;
  ASSERT_GT(pages, 64);
  ASSERT_TRUE(file.resize(pages / 2 * 4096));
  file.close();

  auto har = Open("DataStokHar", StokFile(), "StokHareket");
  EXPECT_TRUE(
      har->fileProblem().startsWith(QStringLiteral("DataStok.Mdb okunamıyor: veri dosyası bozuk.")))
      << har->fileProblem().toStdString();
  const QStringList named = UnreadableDataFiles({har.get()});
  ASSERT_EQ(named.size(), 1);
  EXPECT_TRUE(named[0].startsWith(QStringLiteral("DataStok.Mdb okunamıyor")))
      << named[0].toStdString();
}

}  // namespace
}  // namespace store::testing
