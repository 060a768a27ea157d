/*
 * Binds three data sources to the two database files of a folder, reads them one after another,
 * and gathers the problems met as lines of text. File names and record sources are set before
 * RefreshDataSource runs, since Refresh reads with whatever is set at that moment. A failed read
 * does not stop the rest: the functions at the end pick up the texts the last Refresh left in each
 * source.
 */
#include "store/data_sources.h"

#include <QCoreApplication>

#include "messages.h"
#include "store/columns.h"
#include "store/data_source.h"
#include "store/folder_files.h"
#include "store/store_error.h"

namespace store {

void RefreshDataSource(DataSource& source) {
  // Pending events run first, including a reset a source has queued for itself, so handlers may
  // run inside this call.
  QCoreApplication::processEvents();
  IgnoreErrors([&] { source.Refresh(); });
  // Taken after Refresh, which swaps in a new set.
  const auto set = source.Recordset();
  if (set->RecordCount() == 0) return;
  IgnoreErrors([&] {
    if (!set->AtBOF()) set->MoveLast();
  });
  IgnoreErrors([&] {
    if (!set->AtEOF()) set->MoveFirst();
  });
}

void OpenDataSources(const QString& appFolder, DataSource& cari, DataSource& stok,
                     DataSource& stokHar) {
  // A shop's "DataCari.mdb" is its DataCari.Mdb; with neither, the usual name stays bound.
  const QString cariFile = FilePathIgnoringCase(appFolder, QStringLiteral("DataCari.Mdb"));
  const QString stokFile = FilePathIgnoringCase(appFolder, QStringLiteral("DataStok.Mdb"));
  cari.setDatabaseName(cariFile);
  stok.setDatabaseName(stokFile);
  stokHar.setDatabaseName(stokFile);
  cari.setRecordSource(RecordSource::OrderedBy(cari::kTable, cari::kUnvanName));
  stok.setRecordSource(RecordSource::OrderedBy(stok::kTable, stok::kStokAdName));
  // DataStokHar keeps the record source of the window's design: the whole movement table.
  if (stokHar.recordSource().table.isEmpty()) {
    stokHar.setRecordSource(RecordSource::Table(QStringLiteral("StokHareket")));
  }
  RefreshDataSource(cari);
  RefreshDataSource(stok);
  RefreshDataSource(stokHar);
}

QStringList UnreadableDataFiles(const std::vector<const DataSource*>& sources) {
  QStringList files, lines;
  for (const DataSource* source : sources) {
    const QString problem = source->fileProblem();
    // Sources sharing a file, as stok and stokHar do, give one line, with the first one's problem.
    if (problem.isEmpty() || files.contains(source->DatabaseName())) continue;
    files.append(source->DatabaseName());
    lines.append(problem);
  }
  return lines;
}

QStringList DataFileNotices(const std::vector<const DataSource*>& sources) {
  QStringList lines;
  for (const DataSource* source : sources) {
    if (!source->fileNotice().isEmpty()) lines.append(source->fileNotice());
  }
  return lines;
}

QString UnreadableDataFilesMessage(const QStringList& lines) {
  return msg::DataFilesUnreadable(lines);
}

}  // namespace store
