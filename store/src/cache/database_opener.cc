/*
 * Opens a database file through the one process-wide opener when it is set, and through the
 * engine's own Open while it is empty.
 */
#include "store/database_opener.h"

namespace store {
namespace {

DatabaseOpener& Current() {
  static DatabaseOpener opener;
  return opener;
}

}  // namespace

jet::Result<std::shared_ptr<jet::Database>> OpenDatabase(const QString& path) {
  if (Current()) return Current()(path);
  return jet::Database::Open(path.toStdString());
}

void SetDatabaseOpener(DatabaseOpener opener) { Current() = std::move(opener); }

}  // namespace store
