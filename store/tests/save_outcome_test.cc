// The disk fails at the moment of saving, where the engine alone cannot tell whether the
// save is in the file: the counter hears saved or not saved as the file holds it, so saving
// the same line again after a reported failure stores it once, never twice.
#include <gtest/gtest.h>

#include "jet/check.h"
#include "jet/fault_file_system.h"
#include "store/data_source.h"
#include "store/database_opener.h"
#include "store/record_set.h"
#include "store/store_error.h"
#include "store_fixture.h"

namespace store::testing {
namespace {

TEST_F(StoreTest, ASaveRetriedAfterAFailureAtTheCommitPointIsStoredOnce) {
  jet::FaultFileSystem fault(jet::FileSystem::Default());
  cache_.SetOpener([&](const QString& path) -> jet::Result<std::shared_ptr<jet::Database>> {
    return jet::Database::Open(path.toStdString(), &fault);
  });
  auto movements = Open("DataStokHar", StokFile(), "StokHareket");
  size_t stored = 0, refused = 0;
  for (int64_t n = 1;; ++n) {
    auto set = movements->Recordset();
    const size_t before = ReadTable(StokFile(), "StokHareket")->rows.size();
    set->AddNew();
    set->SetField(QStringLiteral("StokKod"), QStringLiteral("S%1").arg(n));
    fault.Reset();
    fault.FailAt(n, 2);  // this step and the next: at the commit point, its undo too
    bool failed = false;
    try {
      set->Update();
    } catch (const StoreError&) {
      failed = true;
    }
    const bool reached = fault.count() >= n;
    fault.Reset();
    if (failed) {
      ++refused;
      EXPECT_EQ(ReadTable(StokFile(), "StokHareket")->rows.size(), before)
          << "step " << n << ": a save reported as failed is in the file";
      set->Update();  // the counter saves the same line again
    } else {
      ++stored;
    }
    EXPECT_EQ(ReadTable(StokFile(), "StokHareket")->rows.size(), before + 1) << "step " << n;
    if (!reached) break;
  }
  EXPECT_GT(refused, 0u);
  auto problems = jet::CheckDatabase(StokFile().toStdString());
  ASSERT_TRUE(problems.ok());
  EXPECT_TRUE(problems->empty()) << problems->front();
}

}  // namespace
}  // namespace store::testing
