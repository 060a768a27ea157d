#include "camera/picture_numbers.h"

#include <QDir>
#include <QRegularExpression>
#include <climits>
#include <cstdint>
#include <cmath>
#include <memory>

#include "camera/picture_file.h"
#include "store/data_source.h"
#include "store/record_set.h"
#include "store/store_error.h"

namespace camera {

std::set<int> PictureNumbersIn(store::TableCache& cache, const store::DataSource& stockItems) {
  // A data source of our own on the same file and table: it reads the table as the file
  // holds it now and moves nothing the screens show.
  store::DataSource reader(QStringLiteral("PictureNumbers"), cache);
  reader.setDatabaseName(stockItems.DatabaseName());
  reader.setRecordSource(store::RecordSource::Table(stockItems.recordSource().table));
  std::set<int> numbers;
  try {
    reader.Refresh();
    const std::shared_ptr<store::RecordSet> rows = reader.Recordset();
    const int resim = rows->FieldOrdinal(QStringLiteral("Resim"));
    if (resim < 0) return numbers;
    for (int row = 0; row < rows->RecordCount(); ++row) {
      bool ok = false;
      const double n = rows->ValueAt(row, resim).toDouble(&ok);
      if (ok && n >= 1 && n <= INT_MAX && n == std::floor(n)) numbers.insert(static_cast<int>(n));
    }
  } catch (const store::StoreError&) {
    // What could be read counts; the item's own save reports a file that cannot be read.
  }
  return numbers;
}

int NextPictureNumber(const QString& folder, int counter, const std::set<int>& inUse) {
  // The folder is listed once. A name counts for n when FindPictureFile would find it for n.
  static const QRegularExpression kPictureName(QStringLiteral("^Resim([1-9][0-9]*)\\.jpg$"),
                                               QRegularExpression::CaseInsensitiveOption);
  std::set<int> files;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    bool ok = false;
    const int n = kPictureName.match(name).captured(1).toInt(&ok);
    if (ok && name.compare(PictureFileName(n), Qt::CaseInsensitive) == 0) files.insert(n);
  }
  // After the largest number the counter starts over (it reads that one as 0), so the
  // search goes on from 1.
  const auto free = [&](int n) { return !inUse.contains(n) && !files.contains(n); };
  for (int64_t n = int64_t{counter} + 1; n <= INT_MAX; ++n) {
    if (free(int(n))) return int(n);
  }
  for (int n = 1; n <= counter; ++n) {
    if (free(n)) return n;
  }
  return 0;
}

}  // namespace camera
