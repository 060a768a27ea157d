// A report written as a file: CSV (UTF-8 with a byte-order mark, ";" between cells, ","
// decimals: what Turkish spreadsheets open directly) or an A4 PDF (title, range, the time it
// was made, page numbers, the chart where the report has one). Files are written to a
// temporary name beside their place, synced and renamed, so a failure leaves no file; the
// failure's message is Turkish. The PDF needs a QGuiApplication (its fonts).
#pragma once

#include <QByteArray>
#include <QString>

#include "jet/file_system.h"
#include "jet/status.h"
#include "reports/report.h"

namespace reports {

enum class FileKind { kPdf, kCsv };

QByteArray CsvOf(const Report& report);
QByteArray PdfOf(const Report& report);
// The pages the PDF of `report` has.
int PdfPageCount(const Report& report);

// `folder`/Raporlar/<yyyymmdd>/<hhmmss> <title>.pdf|csv, by the time the report was made.
QString ReportFilePath(const QString& folder, const Report& report, FileKind kind);

// Writes the report into its place under `folder` (the folders made as needed), never over
// a file already there (a second report of the same second is "<name> (2).pdf"). The path
// written, or the Turkish message.
jet::Result<QString> SaveReport(const QString& folder, const Report& report, FileKind kind,
                                jet::FileSystem* fs = jet::FileSystem::Default());
// Writes the report to `path`, replacing what is there only once the new file is whole.
jet::Status WriteReportTo(const QString& path, const Report& report, FileKind kind,
                          jet::FileSystem* fs = jet::FileSystem::Default());

}  // namespace reports
