// The Transaction behind Database::Begin. It opens its own read-write handle on the file;
// at its first read or change it takes the exclusive lock (waiting up to kLockWait), rolls
// back an interrupted save, and from then on sees the file through a Pager. It writes only
// into `identity`, the file its handle opened and read row ids from, and only while the path
// still names it (FileReplaced otherwise, nothing written). Each operation is
// all-or-nothing within the transaction; Commit makes them all durable at once, then
// releases the lock and calls `committed` so cached reads are dropped. An operation that
// meets damage (Corruption) ends the transaction's work: every later call, Commit
// included, returns that damage and nothing is written.
#pragma once

#include <functional>
#include <memory>

#include "io/file_lock.h"
#include "jet/database.h"

namespace jet {

Result<std::unique_ptr<Transaction>> BeginWriteTransaction(std::shared_ptr<Database> owner,
                                                           FileSystem* fs,
                                                           std::shared_ptr<FileLockState> locks,
                                                           FileStamp identity,
                                                           std::function<void()> committed);

}  // namespace jet
