// "Yedek Al": TakeBackup (take_backup.h) run off the user-interface thread. The call
// returns when the backup has finished, having run the event loop meanwhile: the window
// keeps painting, the button's caption shows how far it has come ("Yedek alınıyor\n%37"),
// and every other screen stays usable (a sale saved meanwhile is wholly in the archive or
// wholly not: each file is copied under its shared lock). The end is said in a message box
// titled "Pelvora": "Yedek alındı: <archive>", or the failure.
#pragma once

#include <QString>
#include <QWidget>

#include "backup/clock.h"
#include "jet/file_system.h"

namespace backup {

// `button` is the menu's "Yedek Al" (Command1(6)), which the menu click has made green: it
// stays green (with its caption showing progress) while the backup runs and while the end
// message is open, and is yellow with its caption back afterwards, whatever happened. It
// may be null. `appFolder` is the application folder. A call while a backup runs (a second
// tap) starts nothing, leaves the button alone and says that a backup is running.
// `serverConninfo`: the shop's database server, dumped in place of the .mdb files (empty: none).
void BackupDataFiles(QWidget* button, const QString& appFolder, const Clock& clock = SystemClock(),
                     jet::FileSystem* fs = jet::FileSystem::Default(),
                     const QString& serverConninfo = QString());

// Whether a backup is running now, in this program.
bool BackupRunning();

// What a tap on "Yedek Al" (or another work that must wait) is told while a backup runs.
QString BackupRunningText();

}  // namespace backup
