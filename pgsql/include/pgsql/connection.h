// One connection to the shop's PostgreSQL database over libpq, and the results of its
// statements. Every value goes to the server as a parameter ($1, $2, ...), never inside the
// statement's text. Failures come back as jet::Status with a Turkish message that names the
// server by host, port and database only (never the password); Lost() tells a connection the
// server or the network dropped, which Reconnect() opens again with the same setting.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jet/status.h"

struct pg_conn;
struct pg_result;

namespace pgsql {

// A parameter as text in PostgreSQL's input form; nullopt is SQL NULL.
using Param = std::optional<std::string>;

class QueryResult {
 public:
  explicit QueryResult(pg_result* result);
  int rows() const;
  int columns() const;
  bool IsNull(int row, int column) const;
  // The value in PostgreSQL's text output form; "" for NULL.
  std::string_view Text(int row, int column) const;
  // The number of rows an INSERT, UPDATE or DELETE touched.
  long Affected() const;

 private:
  struct Clear {
    void operator()(pg_result* r) const;
  };
  std::unique_ptr<pg_result, Clear> result_;
};

class Connection {
 public:
  // What a test makes of a statement before it goes to the server: a real cut of the
  // connection (the test ends the server's process first), or a reply lost after the
  // server ran the statement.
  enum class Fault { kNone, kReplyLost };
  using StatementHook = std::function<Fault(std::string_view sql)>;

  // Connects; IoError names the server when it cannot be reached or refuses us.
  static jet::Result<std::unique_ptr<Connection>> Open(const std::string& conninfo);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs one statement. IoError when the connection was lost (Lost() is then true),
  // Constraint for a duplicate key, Busy for a deadlock, a serialization failure or a
  // statement timeout, InvalidArgument for anything else the server refused.
  jet::Result<QueryResult> Exec(std::string_view sql, const std::vector<Param>& params = {});
  // Exec for statements whose rows nobody reads.
  jet::Status Run(std::string_view sql, const std::vector<Param>& params = {});

  bool Lost() const;
  // Whether a transaction is open on the connection (BEGIN sent, no COMMIT or ROLLBACK yet).
  bool InTransaction() const;
  // Opens the connection again with the same setting.
  jet::Status Reconnect();
  // "host:port/dbname", for messages.
  const std::string& server() const { return server_; }
  // The server process serving this connection (tests end it to cut the connection).
  int BackendPid() const;
  void SetStatementHook(StatementHook hook) { hook_ = std::move(hook); }

 private:
  Connection(std::string conninfo, pg_conn* conn);
  std::string conninfo_;
  pg_conn* conn_;
  std::string server_;
  bool broken_ = false;  // a statement failed for the connection's sake
  StatementHook hook_;
};

// Quotes a table or column name for a statement ("DataStok", inner quotes doubled). Names
// come from the program's schema or an .mdb's table definitions, never from typing.
std::string QuoteName(std::string_view name);

}  // namespace pgsql
