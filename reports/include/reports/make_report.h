// Makes a report from the data files of a folder (DataStok.Mdb, DataCari.Mdb). Each table is
// read once through the engine's streaming scan, row by row, and only aggregates are kept
// (per day, per item, per account; the stock report keeps its one row per item and the
// statement the lines of its account in the range), so memory does not grow with the
// movements. The tables are read one after another, each under its own shared lock: another
// till may save in between, and the report carries the time it was made. A failure is a
// jet::Status with a Turkish message. Qt Core only.
#pragma once

#include <QDateTime>
#include <QString>

#include "jet/file_system.h"
#include "jet/status.h"
#include "reports/report.h"

namespace reports {

jet::Result<Report> MakeReport(const QString& folder, const ReportRequest& request,
                               const QDateTime& madeAt);

// The reports' data files and the table of collections and payments, by name.
inline const QString kStockFile = QStringLiteral("DataStok.Mdb");
inline const QString kAccountFile = QStringLiteral("DataCari.Mdb");
inline const QString kCashTable = QStringLiteral("CariHareket");

}  // namespace reports
