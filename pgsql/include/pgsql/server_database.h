// One data file of the program (DataCari, DataStok) on the server, behind the engine's own
// door (jet::Database), so the store's data sources, orders, finds and saves work on the
// server as they stand: the store's TableCache is given ServerFiles::Open as its opener.
//  - Reads: a table's snapshot is kept with its change count and brought up to date with the
//    rows changed since (ChangesSince), never read whole again; Scan, ReadRow, RowIds,
//    RowCount and FindRows are statements. The file's stamp is its tables' change counts.
//  - Writes: a transaction holds the file's lock for tills of this program (an advisory lock
//    of the server, taken at its first read or change, as the engine takes the file's
//    exclusive lock), so what it reads cannot change under it before its commit; its stamps
//    before and after are the counts under that lock.
// Each file has a connection of its own: the store may keep a transaction open on one file
// while it saves to another.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "jet/database.h"
#include "jet/status.h"

namespace pgsql {

// The server's forms of the program's data files, one handle per file as the engine hands
// out one per file (the store tells a file put in another's place by a new handle).
class ServerFiles {
 public:
  explicit ServerFiles(std::string conninfo) : conninfo_(std::move(conninfo)) {}
  // The data file `path` names ("…/DataStok.Mdb", any letter case), connected on first use.
  // NotFound for a file that is not one of the program's; IoError naming the server when it
  // cannot be reached.
  jet::Result<std::shared_ptr<jet::Database>> Open(const std::string& path);

 private:
  std::string conninfo_;
  std::map<std::string, std::shared_ptr<jet::Database>> open_;
};

}  // namespace pgsql
