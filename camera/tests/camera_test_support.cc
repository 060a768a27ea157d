/*
 * Supplies the camera tests with a picture target that records its calls, a real stock database
 * and captured message boxes. StockFile adds rows through the database engine and not through its
 * own data source, so that source goes on showing its earlier rows until it is refreshed.
 */
#include "camera_test_support.h"

#include <gtest/gtest.h>

#include <QDir>

#include "camera/picture_numbers.h"
#include "jet/database.h"
#include "store/store_error.h"
#include "store/table_layouts.h"
#include "toolkit/ui.h"

namespace camera::testing {

std::set<int> FakeTarget::pictureNumbersInUse() const {
  // A test that sets stock must set cache as well, since both are dereferenced together.
  return stock != nullptr ? PictureNumbersIn(*cache, *stock) : std::set<int>();
}

std::optional<QString> FakeTarget::storePictureNumber(int n) {
  // A requested failure returns before resim changes, so a test can tell that nothing was stored.
  if (!failWith.isEmpty()) return failWith;
  resim = n;
  return std::nullopt;
}

void FakeTarget::showPicture(int n, const QImage& picture) {
  shownNumber = n;
  shownPicture = picture;
}

StockFile::StockFile(const QString& folder) : path(QDir(folder).filePath("DataStok.Mdb")) {
  const jet::Status made = store::CreateDataFiles(folder);
  EXPECT_TRUE(made.ok()) << made.ToString();
  source.setDatabaseName(path);
  source.setRecordSource(store::RecordSource::FromStatement(
      QStringLiteral("Select * From DataStok Order By StokAd Asc")));
  source.Refresh();
}

void StockFile::AddItems(const std::vector<std::optional<int>>& resim) {
  auto db = jet::Database::Open(path.toStdString());
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  auto save = (*db)->Begin();
  ASSERT_TRUE(save.ok()) << save.status().ToString();
  for (const std::optional<int>& n : resim) {
    // Columns not set below stay null. Names run on across calls: S1, S2 and so on.
    std::vector<jet::Value> row(8, jet::Null{});
    row[0] = "S" + std::to_string(++items_);
    if (n) row[7] = int64_t{*n};
    ASSERT_TRUE((*save)->Insert("DataStok", row).ok());
  }
  // The rows share one transaction, and a failed insert returns before this commit.
  const jet::Status committed = (*save)->Commit();
  ASSERT_TRUE(committed.ok()) << committed.ToString();
}

MessageRecorder::MessageRecorder() {
  toolkit::SetMessageHook([this](const QString& text) { messages << text; });
}

// The hook is emptied, not set back to an earlier one, so recorders must not overlap.
MessageRecorder::~MessageRecorder() { toolkit::SetMessageHook({}); }

// dir is declared before settings, so the folder exists when the path is formed and is removed
// only after the settings are gone.
TempApp::TempApp()
    : settings(std::make_unique<QSettings>(dir.filePath("settings.ini"), QSettings::IniFormat)) {}

}  // namespace camera::testing
