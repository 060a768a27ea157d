// Where the shop's data are, decided once when the main window opens its data sources: the
// .mdb files in the application folder (no Pelvora.ini), or the database server the setting
// names (the table cache then opens the program's data files on it). A setting that cannot
// be used or a server that cannot be reached gives the cache an opener that fails with that
// Turkish message: the screens stand empty, refuse saves and say it through the unreadable-
// file message at start-up; nothing falls back to the .mdb files, which would be a second
// stock beside the server's.
#pragma once

#include <QString>

namespace store {
class TableCache;
}  // namespace store

namespace shell {

struct ShopBackend {
  // Empty on the .mdb files; else why "Geri Yükle", which puts back the folder's files,
  // refuses (they are not the shop's data), and why "Yedek Al" does when the setting is unusable.
  QString restoreRefusal;
  QString backupRefusal;
  // The server's libpq text when the shop runs on it: "Yedek Al" dumps that database.
  QString serverConninfo;
};

ShopBackend OpenShopBackend(const QString& folder, store::TableCache& cache);

}  // namespace shell
