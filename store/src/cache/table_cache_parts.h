// The parts of a TableCache (store/table_cache.h), which data sources, record sets and
// transaction scopes share: the views, the column maps, the open transactions, the live
// sets and the opener of files.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "column_rows.h"
#include "live_sets.h"
#include "open_transactions.h"
#include "store/database_opener.h"
#include "store/table_cache.h"
#include "table_views.h"

namespace store {

struct TableCache::Parts {
  DatabaseOpener opener;  // empty: the engine's own
  TableViews views;
  ColumnRowMaps columnRows;
  OpenTransactions transactions;
  LiveSets liveSets;
  uint32_t readByIdFrom = 4096;

  jet::Result<std::shared_ptr<jet::Database>> Open(const QString& path) const;
  // Steps 3 and 4 of a commit (table_cache.h), once the engine has committed.
  void ApplyCommit(const std::string& path, const std::optional<jet::CommitStamps>& stamps,
                   const std::vector<CommittedRow>& rows);
};

}  // namespace store
