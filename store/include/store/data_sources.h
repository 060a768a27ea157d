// The two routines every screen leans on: opening the three data sources at start-up, and
// *refresh a data source* (let the event loop run, re-open, stand on the first record),
// which never reports an error: each failing step is skipped.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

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

// The data files the last Refresh of `sources` could not read, one Turkish line each
// ("DataStok.Mdb okunamıyor: veri dosyası bozuk."), a file named once however many
// sources read it; empty when every file was read or is missing.
QStringList UnreadableDataFiles(const std::vector<const DataSource*>& sources);
// The one message that names them, and says that nothing is written to them.
QString UnreadableDataFilesMessage(const QStringList& lines);
// What the last Refresh of `sources` had to set aside to read their files (DataSource::
// fileNotice), one line each; empty when nothing was.
QStringList DataFileNotices(const std::vector<const DataSource*>& sources);

}  // namespace store
