// Where the program keeps its data files, pictures, grid layout and backups.
//
// Built into a folder (scripts/run), the program keeps them in its own folder, as it always
// has. Installed from the package, its own folder (/usr/bin) is not writable: it keeps them
// in the user's data folder instead, and on the first start puts the empty data files there
// from the package's templates. A file already there (in any letter case) is never
// replaced: a copy goes in under a temporary name and is renamed into place only where no
// file of that name exists, so two programs starting at once make one file.
#pragma once

#include <QString>

namespace shell {

struct DataFolder {
  QString path;     // the folder the main window works on
  QString problem;  // the Turkish sentence to show when it could not be made ready; else empty
};

// `templates` empty: a folder install, the data stay in `programFolder`. Otherwise the data
// go into `userFolder`, which is made if missing, and each template file whose name no file
// there has is copied in.
DataFolder PrepareDataFolder(const QString& programFolder, const QString& templates,
                             const QString& userFolder);

// The per-user folder an installed program keeps its data in ($XDG_DATA_HOME/Pelvora,
// usually ~/.local/share/Pelvora).
QString UserDataFolder();

}  // namespace shell
