/*
 * Wires up a cache's shared Parts: the constructor allocates them and stores the opener, and the
 * setters write straight into them, so other holders of the same Parts see a change at once.
 * Parts::Open picks how a file is opened, and Parts::ApplyCommit passes committed rows on to both
 * row caches.
 */
#include "store/table_cache.h"

#include "table_cache_parts.h"

namespace store {

TableCache::TableCache(DatabaseOpener opener) : parts_(std::make_shared<Parts>()) {
  parts_->opener = std::move(opener);
}

TableCache::~TableCache() = default;

void TableCache::SetOpener(DatabaseOpener opener) { parts_->opener = std::move(opener); }

void TableCache::CancelAllPendingUpdates() { parts_->liveSets.CancelAllPendingUpdates(); }

void TableCache::SetReadByIdFrom(uint32_t rows) { parts_->readByIdFrom = rows; }

jet::Result<std::shared_ptr<jet::Database>> TableCache::Parts::Open(const QString& path) const {
  // An empty std::function tests false, and the path then goes to the engine as UTF-8.
  if (opener) return opener(path);
  return jet::Database::Open(path.toStdString());
}

void TableCache::Parts::ApplyCommit(const std::string& path,
                                    const std::optional<jet::CommitStamps>& stamps,
                                    const std::vector<CommittedRow>& rows) {
  if (rows.empty()) return;
  views.ApplyCommit(path, stamps, rows);
  columnRows.ApplyCommit(path, stamps, rows);
}

}  // namespace store
