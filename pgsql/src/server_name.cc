/*
 * Builds the server name from libpq's accessors, reading a null as empty text and an empty host as
 * localhost.
 */
#include "server_name.h"

#include <libpq-fe.h>

namespace pgsql {

std::string ServerName(const pg_conn* conn) {
  auto text = [](const char* s) { return std::string(s != nullptr ? s : ""); };
  std::string host = text(PQhost(conn));
  if (host.empty()) host = "localhost";
  return host + ":" + text(PQport(conn)) + "/" + text(PQdb(conn));
}

}  // namespace pgsql
