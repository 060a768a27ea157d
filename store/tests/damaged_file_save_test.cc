// A save into a damaged data file: when the engine meets a page still in use that another
// writer marked free, the save is refused with a Turkish message that names the file as
// damaged, and nothing of it reaches the file.
#include <gtest/gtest.h>

#include <QFile>

#include "jet/check.h"
#include "page_damage.h"
#include "store/data_source.h"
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
    TransactionScope scope(*har);
    auto set = har->Recordset();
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

}  // namespace
}  // namespace store::testing
