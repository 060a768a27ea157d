// Which picture number a new picture gets. A number is taken when a stock item holds it in
// column Resim or when its picture file exists (any letter case), so a new installation,
// whose counter starts at 0, or a counter set back never writes over another item's picture.
#pragma once

#include <QString>
#include <set>

namespace store {
class DataSource;
class TableCache;
}  // namespace store

namespace camera {

// The picture numbers (whole, above 0) that the rows of `stockItems`' table hold in column
// Resim, read from its file as it is now: rows saved since the data source's last refresh,
// also by another program, count. A file or column that cannot be read gives none. The file
// is read through `cache`, the data source's own, so a view current with the file is reused.
std::set<int> PictureNumbersIn(store::TableCache& cache, const store::DataSource& stockItems);

// The first number after `counter` (going on from 1 after the largest int) that neither
// `inUse` holds nor names an existing picture file in `folder`; 0 when none is left.
int NextPictureNumber(const QString& folder, int counter, const std::set<int>& inUse);

}  // namespace camera
