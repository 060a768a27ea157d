// How a message names the server: host, port and database, never the user's password.
#pragma once

#include <string>

struct pg_conn;

namespace pgsql {

// "host:port/dbname" of a connection, tried or open (a Unix socket folder as the host).
std::string ServerName(const pg_conn* conn);

}  // namespace pgsql
