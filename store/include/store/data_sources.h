// The two routines every screen leans on: opening the three data sources at start-up, and
// *refresh a data source* (let the event loop run, re-open, stand on the first record),
// which never reports an error: each failing step is skipped.
#pragma once

#include <QString>

namespace store {

class DataSource;

// Re-opens `source` and leaves its first record current (or none, when empty). Pending
// window events run first, so handlers may be re-entered here.
void RefreshDataSource(DataSource& source);

// Binds the data sources to DataCari.Mdb and DataStok.Mdb in `appFolder` (found whatever
// the letter case of their names), sets the name orders of DataCari and DataStok and
// refreshes all three, in that order. A missing file leaves its data sources empty,
// without a message, bound to the usual name.
void OpenDataSources(const QString& appFolder, DataSource& cari, DataSource& stok,
                     DataSource& stokHar);

}  // namespace store
