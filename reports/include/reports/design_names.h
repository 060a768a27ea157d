// The design names of the report screen's controls, which are their object names: the
// screen holds the pointers, tests find the controls by these names.
#pragma once

#include <QString>

#include "reports/date_range.h"
#include "reports/report.h"

namespace reports::names {

inline const QString kAccountCode = QStringLiteral("Text2(0)");    // the statement's account
inline const QString kFromBox = QStringLiteral("Text2(1)");        // "İlk Gün"
inline const QString kToBox = QStringLiteral("Text2(2)");          // "Son Gün"
inline const QString kAccountTitle = QStringLiteral("Label2(3)");  // the taken account's title
QString ReportButton(ReportKind kind);                             // "Cmd2(i)"
QString RangeButton(NamedRange range);                             // "AralikCmd(i)"
inline const QString kPdf = QStringLiteral("PdfCmd");
inline const QString kCsv = QStringLiteral("CsvCmd");
inline const QString kView = QStringLiteral("RaporAlani");      // the report shown
inline const QString kHeading = QStringLiteral("RaporBaslik");  // its title, range and time
inline const QString kGrid = QStringLiteral("RaporGrid");
inline const QString kChart = QStringLiteral("RaporGrafik");

}  // namespace reports::names
