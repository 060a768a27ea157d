// Screen 2 "Raporlar", installed once onto its panel of `host` (its controls' names:
// reports/design_names.h). A report button makes that report from the data files of the
// application folder and shows it in a grid with its totals (and its chart); "PDF" and "CSV"
// write the report shown into Raporlar/<yyyymmdd>/ and say the names written. The range is
// typed into the two date boxes (dd/MM/yyyy) or set by "Bugün", "Bu Hafta", "Bu Ay", "Bu Yıl";
// the statement's account is taken from the accounts list its search box shows. A file is
// written on a thread of its own while the window stays usable, its button saying so; a tap
// on "PDF" or "CSV" meanwhile starts nothing. Every failure goes through the screens'
// handler seam as a Turkish message.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

#include "jet/file_system.h"

namespace screens {
class ScreenHost;
}  // namespace screens

namespace reports {

// The screen's clock: the time a report is made and today's date. Empty: the system's.
using Clock = std::function<QDateTime()>;

// `fs` is where the report files are written (tests hold or fail the writer through it).
void InstallReportScreen(screens::ScreenHost& host, Clock now = {},
                         jet::FileSystem* fs = jet::FileSystem::Default());

// What a tap on "PDF" or "CSV" is told while a report's file is being written.
QString WritingText();

}  // namespace reports
