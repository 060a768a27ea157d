// "Yedek Al": zips the data files of the application folder (*.Mdb, then *.Dat, then *.txt;
// letter case ignored, no subfolders) into DataYedek/<yyyymmdd>/<hhmmss>Data.ZIP there.
// Runs on the user-interface thread and returns when the backup has finished; reports
// nothing on success and every failure in a message box titled "Pelvora".
#pragma once

#include <QString>
#include <QWidget>

#include "backup/clock.h"

namespace backup {

// `button` is the menu's "Yedek Al" (Command1(6)), which the menu click has made green:
// it is painted green at once, stays green (with a busy cursor) while the backup runs and
// while a failure message is open, and is yellow afterwards whatever happened. It may be
// null. `appFolder` is the application folder. The date is read from `clock` before the
// day folder is made, the time after it.
void BackupDataFiles(QWidget* button, const QString& appFolder, const Clock& clock = SystemClock());

}  // namespace backup
