// How the store reaches a database file: through jet::Database::Open unless a test gives its
// TableCache an opener of its own (an in-memory engine, or one that fails on purpose). The
// engine hands out one handle per file, so data sources on one file share it and its
// transactions.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "jet/database.h"

namespace store {

using DatabaseOpener =
    std::function<jet::Result<std::shared_ptr<jet::Database>>(const QString& path)>;

}  // namespace store
