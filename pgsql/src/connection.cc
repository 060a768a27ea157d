/*
 * Wraps one libpq session: opens it with fixed text formats, sends statements with their
 * parameters apart from the SQL, and turns failures into jet statuses by SQLSTATE. Run is Exec
 * with the rows dropped. When Exec learns that the session has ended it sets broken_, so Lost can
 * say so before libpq notices, and Reconnect clears it. An IoError from Exec therefore means a
 * lost connection, not a refused statement.
 */
#include "pgsql/connection.h"

#include <libpq-fe.h>
#include <sys/socket.h>

#include <string>

#include "server_name.h"

namespace pgsql {
namespace {

// The first line of libpq's message, without its "ERROR:  " and trailing newline.
std::string FirstLine(const char* message) {
  std::string text = message != nullptr ? message : "";
  if (const auto end = text.find('\n'); end != std::string::npos) text.resize(end);
  return text;
}

// A bad connection is tested first, because the result may then be null or carry no SQLSTATE.
// Exact codes come before the class prefixes: 57014, a cancelled statement, leaves the session
// usable and is Busy, while 57P01, the server shutting a session down, matches 57P and becomes
// IoError, which makes Exec mark the connection broken. Codes not listed end as InvalidArgument.
jet::Status StatementFailure(pg_conn* conn, PGresult* result, const std::string& server) {
  if (PQstatus(conn) == CONNECTION_BAD) {
    return jet::Status::IoError("Veritabanı sunucusuyla bağlantı koptu (" + server + ").");
  }
  const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const std::string code = state != nullptr ? state : "";
  const std::string detail =
      FirstLine(result != nullptr ? PQresultErrorMessage(result) : PQerrorMessage(conn));
  if (code == "23505") return jet::Status::Constraint("Bu kayıt zaten var: " + detail);
  if (code == "40P01" || code == "40001" || code == "55P03" || code == "57014") {
    return jet::Status::Busy("Veritabanı sunucusu işlemi şimdi yapamadı (" + server +
                             "); yeniden deneyin: " + detail);
  }
  if (code.rfind("08", 0) == 0 || code.rfind("57P", 0) == 0) {
    return jet::Status::IoError("Veritabanı sunucusuyla bağlantı koptu (" + server +
                                "): " + detail);
  }
  return jet::Status::InvalidArgument("Veritabanı sunucusu işlemi reddetti (" + server +
                                      "): " + detail);
}

}  // namespace

void QueryResult::Clear::operator()(pg_result* r) const { PQclear(r); }
QueryResult::QueryResult(pg_result* result) : result_(result) {}
int QueryResult::rows() const { return PQntuples(result_.get()); }
int QueryResult::columns() const { return PQnfields(result_.get()); }
bool QueryResult::IsNull(int row, int column) const {
  return PQgetisnull(result_.get(), row, column) != 0;
}
// The view points into the PGresult, so it must not outlive this QueryResult. A NULL reads as
// empty text; only IsNull tells the two apart.
std::string_view QueryResult::Text(int row, int column) const {
  return {PQgetvalue(result_.get(), row, column), size_t(PQgetlength(result_.get(), row, column))};
}
// libpq gives the count as text, empty for a command that has none: a DELETE of three rows yields
// "3" and so 3, a BEGIN yields 0.
long QueryResult::Affected() const {
  const char* n = PQcmdTuples(result_.get());
  return n != nullptr && *n != '\0' ? std::stol(n) : 0;
}

jet::Result<std::unique_ptr<Connection>> Connection::Open(const std::string& conninfo) {
  pg_conn* conn = PQconnectdb(conninfo.c_str());
  if (conn == nullptr) return jet::Status::OutOfMemory("Veritabanı bağlantısı için bellek yok.");
  if (PQstatus(conn) != CONNECTION_OK) {
    const std::string server = ServerName(conn);
    const std::string why = FirstLine(PQerrorMessage(conn));
    PQfinish(conn);
    return jet::Status::IoError("Veritabanı sunucusuna ulaşılamıyor: " + server + " (" + why + ")");
  }
  // From here the unique_ptr owns conn, so the early returns below close the session through the
  // destructor.
  std::unique_ptr<Connection> connection(new Connection(conninfo, conn));
  // Values travel as text: UTF-8 whatever the database's own encoding, dates year first,
  // doubles in full whatever the server's setting.
  if (PQsetClientEncoding(conn, "UTF8") != 0) {
    return jet::Status::NotSupported("Veritabanı sunucusu UTF-8 metin vermiyor (" +
                                     connection->server() + ").");
  }
  for (const char* setting : {"SET DateStyle TO ISO, YMD", "SET extra_float_digits TO 3"}) {
    if (auto s = connection->Run(setting); !s.ok()) return s;
  }
  return connection;
}

Connection::Connection(std::string conninfo, pg_conn* conn)
    : conninfo_(std::move(conninfo)), conn_(conn), server_(ServerName(conn)) {
  // Notices (a table that already exists, ...) are for the server's log, not our output.
  PQsetNoticeProcessor(
      conn_, [](void*, const char*) {}, nullptr);
}

Connection::~Connection() { PQfinish(conn_); }

// Parameters go as text beside the SQL, with their types left to the server; an unset Param is a
// null pointer, which libpq sends as NULL. The pointers refer into params, which must stay alive
// during the call.
jet::Result<QueryResult> Connection::Exec(std::string_view sql, const std::vector<Param>& params) {
  const Fault fault = hook_ ? hook_(sql) : Fault::kNone;
  std::vector<const char*> values;
  values.reserve(params.size());
  for (const Param& p : params) values.push_back(p ? p->c_str() : nullptr);
  const std::string text(sql);
  PGresult* result = PQexecParams(conn_, text.c_str(), int(values.size()), nullptr, values.data(),
                                  nullptr, nullptr, 0);
  const ExecStatusType status = result != nullptr ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  if (fault == Fault::kReplyLost) {
    // The server ran the statement; the reply never reaches us.
    PQclear(result);
    shutdown(PQsocket(conn_), SHUT_RDWR);
    // libpq may not have noticed the closed socket yet, so without this Lost could still answer
    // false.
    broken_ = true;
    return jet::Status::IoError("Veritabanı sunucusuyla bağlantı koptu (" + server_ + ").");
  }
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    jet::Status failure = StatementFailure(conn_, result, server_);
    PQclear(result);
    // The server ending the session (a restart, a terminated backend) says so before libpq
    // sees the socket close: the connection is lost from here.
    if (failure.code() == jet::Code::kIoError) broken_ = true;
    return failure;
  }
  return QueryResult(result);
}

jet::Status Connection::Run(std::string_view sql, const std::vector<Param>& params) {
  auto result = Exec(sql, params);
  return result.ok() ? jet::Status::Ok() : result.status();
}

bool Connection::Lost() const { return broken_ || PQstatus(conn_) != CONNECTION_OK; }

// A transaction that has already failed counts too: the server still waits for its ROLLBACK.
bool Connection::InTransaction() const {
  const PGTransactionStatusType status = PQtransactionStatus(conn_);
  return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

// The swap puts the old pg_conn into fresh, whose destructor closes it; a failed Open leaves this
// object as it was. Session state such as an open transaction does not carry over.
jet::Status Connection::Reconnect() {
  auto fresh = Open(conninfo_);
  if (!fresh.ok()) return fresh.status();
  std::swap(conn_, (*fresh)->conn_);
  server_ = ServerName(conn_);
  broken_ = false;
  return jet::Status::Ok();
}

int Connection::BackendPid() const { return PQbackendPID(conn_); }

// Doubling an inner quote keeps the name one identifier: a"b becomes "a""b".
std::string QuoteName(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace pgsql
