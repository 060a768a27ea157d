// How the store reaches a database file: through jet::Database::Open unless a test puts
// its own opener in place (an in-memory engine, or one that fails on purpose). The engine
// hands out one handle per file, so data sources on one file share it and its transactions.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "jet/database.h"

namespace store {

using DatabaseOpener =
    std::function<jet::Result<std::shared_ptr<jet::Database>>(const QString& path)>;

jet::Result<std::shared_ptr<jet::Database>> OpenDatabase(const QString& path);
// An empty opener puts the engine's own back.
void SetDatabaseOpener(DatabaseOpener opener);

}  // namespace store
