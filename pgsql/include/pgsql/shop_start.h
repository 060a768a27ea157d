// Which backend a shop runs on, decided once at start-up from its folder: without
// Pelvora.ini the .mdb files beside it; with one, its server, reached and with the program's
// tables made. A setting that cannot be used or a server that cannot be reached is a Turkish
// message naming the file or the server (host, port, database; never the password): the
// program then opens its screens on empty sets that refuse saves, as for an unreadable data
// file, and never falls back to the .mdb files by itself.
#pragma once

#include <memory>
#include <string>

#include "jet/status.h"
#include "pgsql/connection.h"

namespace pgsql {

struct ShopStart {
  std::unique_ptr<Connection> server;  // null: the shop works on its .mdb files
  std::string conninfo;                // the setting, for the data files' own connections
};

jet::Result<ShopStart> StartShop(const std::string& folder);

}  // namespace pgsql
