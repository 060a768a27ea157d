/*
 * Lets the server stand in for Jet data files behind the jet::Database interface.
 * ServerFiles::Open maps a path to one of the program's files and keeps one ServerDatabase, with
 * one connection, for each. The database and its transactions use that connection through Shared,
 * whose inTransaction flag keeps reads from reconnecting while a transaction is open. Transactions
 * on one file queue on an advisory lock taken at their first table access, and a sum of the
 * tables' change counts plays the part of the file's stamp.
 */
#include "pgsql/server_database.h"

#include <strings.h>

#include <charconv>
#include <map>
#include <unordered_map>

#include "pgsql/connection.h"
#include "pgsql/program_tables.h"
#include "pgsql/row_writes.h"
#include "pgsql/table_rows.h"
#include "sql_values.h"

namespace pgsql {
namespace {

// Text that is not a number leaves n at 0, since from_chars then does not write to it.
int64_t Integer(std::string_view text) {
  int64_t n = 0;
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}

// The file's lock key, the same in every till whatever its build: FNV-1a of its name.
int64_t LockKey(const std::string& file) {
  uint64_t hash = 14695981039346656037ULL;
  for (const char c : "pelvora:" + file) hash = (hash ^ uint8_t(c)) * 1099511628211ULL;
  // The shift keeps the result within the non-negative range of bigint, the type the lock function
  // takes.
  return int64_t(hash >> 1);
}

// What a ServerDatabase and its transactions hold in common; shared ownership keeps the connection
// alive for a transaction that outlives its database. One connection carries one server
// transaction at a time.
struct Shared {
  std::unique_ptr<Connection> connection;
  const ProgramFile* file;
  std::string path;
  // Made from the file's own name in ProgramFiles, not from the path, so the tills agree on it
  // however each spells the path.
  int64_t lockKey;
  bool inTransaction = false;  // a ServerTransaction is open on the connection

  const jet::TableSchema* Table(const std::string& name) const {
    for (const jet::TableSchema& table : file->tables) {
      if (strcasecmp(table.name.c_str(), name.c_str()) == 0) return &table;
    }
    return nullptr;
  }
  jet::Result<const jet::TableSchema*> Must(const std::string& name) const {
    const jet::TableSchema* table = Table(name);
    if (table == nullptr) return jet::Status::NotFound(path + ": " + name + " tablosu yok.");
    return table;
  }
  // The file's stamp: the sum of its tables' change counts, as this connection sees them.
  jet::Result<jet::FileStamp> Stamp() {
    // Builds a text array literal such as {"A","B"}, so that one parameter carries the names
    // whatever their number.
    std::string names = "{";
    for (const jet::TableSchema& table : file->tables) {
      names += (names.size() > 1 ? ",\"" : "\"") + table.name + "\"";
    }
    const std::string sql =
        "SELECT coalesce(sum(sayac), 0) FROM pelvora_sayac WHERE tablo = ANY($1::text[])";
    auto result = connection->Exec(sql, {names + "}"});
    if (!result.ok()) return result.status();
    jet::FileStamp stamp;
    // Two tables with counts 4 and 7 give size 11, so a change to either one moves the stamp of
    // the whole file; lockKey as the inode tells the files apart.
    stamp.size = uint64_t(Integer(result->Text(0, 0)));
    stamp.inode = uint64_t(lockKey);
    stamp.device = 0x7067;  // one device for the server's files
    return stamp;
  }
  // Runs a read; when the server or the network dropped the connection since the last one,
  // opens it again and reads once more. Not inside a transaction, whose work went with it.
  template <class Read>
  auto Again(Read read) -> decltype(read()) {
    // read runs at most twice, so it must be repeatable. An error with the connection still up is
    // returned as it is.
    auto result = read();
    if (result.ok() || inTransaction || !connection->Lost()) return result;
    if (auto s = connection->Reconnect(); !s.ok()) return s;
    return read();
  }
  // forUpdate locks the row until the surrounding transaction ends; outside a transaction the lock
  // would go with the statement, so only ServerTransaction passes true.
  jet::Result<std::vector<jet::Value>> ReadRow(const jet::TableSchema& table, jet::RowId id,
                                               bool forUpdate) {
    std::string columns;
    for (const jet::Column& c : table.columns) {
      columns += (columns.empty() ? "" : ", ") + QuoteName(c.name);
    }
    auto result = connection->Exec("SELECT " + columns + " FROM " + QuoteName(table.name) +
                                       " WHERE pelvora_id = $1" + (forUpdate ? " FOR UPDATE" : ""),
                                   {std::to_string(IdOf(id))});
    if (!result.ok()) return result.status();
    if (result->rows() == 0) return jet::Status::NotFound(kDeletedElsewhere);
    std::vector<jet::Value> row;
    for (size_t c = 0; c < table.columns.size(); ++c) {
      auto value = FromText(result->Text(0, int(c)), result->IsNull(0, int(c)), table.columns[c]);
      if (!value.ok()) return value.status();
      row.push_back(std::move(*value));
    }
    return row;
  }
  jet::Result<std::vector<jet::RowId>> RowIds(const jet::TableSchema& table) {
    auto result = connection->Exec("SELECT pelvora_id FROM " + QuoteName(table.name) +
                                   " ORDER BY pelvora_id");
    if (!result.ok()) return result.status();
    std::vector<jet::RowId> ids;
    ids.reserve(size_t(result->rows()));
    for (int r = 0; r < result->rows(); ++r) ids.push_back(RowIdOf(Integer(result->Text(r, 0))));
    return ids;
  }
  // The optional is always filled on success, an empty list meaning no match. A value sent as NULL
  // matches nothing, since = is never true for NULL in SQL.
  jet::Result<std::optional<std::vector<jet::RowId>>> FindRows(const jet::TableSchema& table,
                                                               const std::string& column,
                                                               const jet::Value& value) {
    const jet::Column* found = nullptr;
    for (const jet::Column& c : table.columns) {
      if (strcasecmp(c.name.c_str(), column.c_str()) == 0) found = &c;
    }
    if (found == nullptr) return jet::Status::NotFound(table.name + "." + column + " yok.");
    auto param = ToParam(value);
    if (!param.ok()) return jet::Status::InvalidArgument(param.status().message());
    auto result = connection->Exec("SELECT pelvora_id FROM " + QuoteName(table.name) + " WHERE " +
                                       QuoteName(found->name) + " = $1 ORDER BY pelvora_id",
                                   {*param});
    if (!result.ok()) return result.status();
    std::vector<jet::RowId> ids;
    for (int r = 0; r < result->rows(); ++r) ids.push_back(RowIdOf(Integer(result->Text(r, 0))));
    return std::optional<std::vector<jet::RowId>>(std::move(ids));
  }
  // The whole table is in memory before the first visit, so the visitor may itself use the
  // connection. Its false ends the scan with Ok.
  jet::Status Scan(const jet::TableSchema& table, const jet::RowScanVisitor& visit) {
    auto rows = ReadTable(*connection, table);
    if (!rows.ok()) return rows.status();
    for (size_t i = 0; i < rows->snapshot.rows.size(); ++i) {
      auto more = visit(rows->snapshot.ids[i], rows->snapshot.rows[i]);
      if (!more.ok()) return more.status();
      if (!*more) break;
    }
    return jet::Status::Ok();
  }
};

// Nothing reaches the server until the first table access: Locked then sends BEGIN, takes the
// file's lock and records the stamp. The lock lasts until COMMIT or ROLLBACK, so another till's
// ServerTransaction on the same file waits for it. wrote_ decides whether Commit has new stamps to
// report.
class ServerTransaction : public jet::Transaction {
 public:
  explicit ServerTransaction(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  // A transaction dropped without Commit is undone; after Commit, Rollback finds open_ false and
  // does nothing.
  ~ServerTransaction() override { Rollback(); }

  jet::Result<std::shared_ptr<const jet::TableSnapshot>> Read(const std::string& name) override {
    auto table = Locked(name);
    if (!table.ok()) return table.status();
    auto rows = ReadTable(*shared_->connection, **table);
    if (!rows.ok()) return rows.status();
    return std::shared_ptr<const jet::TableSnapshot>(
        std::make_shared<jet::TableSnapshot>(std::move(rows->snapshot)));
  }
  // Reads with FOR UPDATE, so the row cannot change before this transaction writes it, even by a
  // session that does not take the file's lock.
  jet::Result<std::vector<jet::Value>> ReadRow(const std::string& name, jet::RowId id) override {
    auto table = Locked(name);
    if (!table.ok()) return table.status();
    return shared_->ReadRow(**table, id, true);
  }
  jet::Status Scan(const std::string& name, const jet::RowScanVisitor& visit) override {
    auto table = Locked(name);
    if (!table.ok()) return table.status();
    return shared_->Scan(**table, visit);
  }
  jet::Result<std::vector<jet::RowId>> RowIds(const std::string& name) override {
    auto table = Locked(name);
    if (!table.ok()) return table.status();
    return shared_->RowIds(**table);
  }
  jet::Result<jet::TableSchema> Schema(const std::string& name) override {
    auto table = shared_->Must(name);
    if (!table.ok()) return table.status();
    return **table;
  }
  jet::Result<std::optional<std::vector<jet::RowId>>> FindRows(const std::string& name,
                                                               const std::string& column,
                                                               const jet::Value& value) override {
    auto table = Locked(name);
    if (!table.ok()) return table.status();
    return shared_->FindRows(**table, column, value);
  }
  jet::Result<jet::RowId> Insert(const std::string& name,
                                 const std::vector<jet::Value>& row) override {
    auto table = Locked(name);
    if (!table.ok()) return table.status();
    wrote_ = true;
    return InsertRow(*shared_->connection, **table, row);
  }
  jet::Status Update(const std::string& name, jet::RowId id,
                     const std::vector<jet::Value>& row) override {
    auto table = Locked(name);
    if (!table.ok()) return table.status();
    // Under the file's lock and the row's, what the caller read is what is stored: the row
    // is written whole, as the engine writes it.
    auto stored = shared_->ReadRow(**table, id, true);
    if (!stored.ok()) return stored.status();
    wrote_ = true;
    // stored serves as the read values and the additions are empty, so UpdateRow sets just the
    // columns where row differs, and its check for changes elsewhere compares with the row locked
    // above.
    auto written = UpdateRow(*shared_->connection, **table, {id, *stored, row, {}});
    return written.ok() ? jet::Status::Ok() : written.status();
  }
  jet::Status Delete(const std::string& name, jet::RowId id) override {
    auto table = Locked(name);
    if (!table.ok()) return table.status();
    wrote_ = true;
    return DeleteRow(*shared_->connection, **table, id);
  }
  jet::Status CreateTable(const jet::TableSchema&) override {
    return jet::Status::NotSupported(
        "Veritabanı sunucusunda tablolar programın tablolarıdır; eklenmez.");
  }
  jet::Status Commit() override {
    if (!open_) return jet::Status::Ok();
    // The stamp is read before COMMIT, while the lock still keeps the next ServerTransaction on
    // this file waiting; read afterwards, it could already include that one's writes. If it cannot
    // be read, the transaction is rolled back instead.
    auto after = wrote_ ? shared_->Stamp() : jet::Result<jet::FileStamp>(before_);
    jet::Status status = after.ok() ? shared_->connection->Run("COMMIT") : after.status();
    open_ = false;
    shared_->inTransaction = false;
    if (!status.ok()) {
      if (!shared_->connection->Lost()) (void)shared_->connection->Run("ROLLBACK");
      return status;
    }
    if (wrote_) stamps_ = jet::CommitStamps{before_, *after};
    return jet::Status::Ok();
  }
  void Rollback() override {
    if (!open_) return;
    open_ = false;
    shared_->inTransaction = false;
    if (!shared_->connection->Lost()) (void)shared_->connection->Run("ROLLBACK");
  }
  std::optional<jet::CommitStamps> Stamps() const override { return stamps_; }

 private:
  // The table, after taking the file's lock for this program's tills on first use.
  jet::Result<const jet::TableSchema*> Locked(const std::string& name) {
    auto table = shared_->Must(name);
    // Once open, the lock is already held and later calls only look the table up. An unknown table
    // fails here before any BEGIN.
    if (!table.ok() || open_) return table;
    if (shared_->connection->Lost()) {  // nothing of this transaction is lost with it yet
      if (auto s = shared_->connection->Reconnect(); !s.ok()) return s;
    }
    if (auto s = shared_->connection->Run("BEGIN"); !s.ok()) return s;
    open_ = true;
    shared_->inTransaction = true;
    // Waits until any other holder of this key has ended its transaction. The server frees the
    // lock at COMMIT or ROLLBACK, so no unlock is sent.
    jet::Status status = shared_->connection->Run("SELECT pg_advisory_xact_lock($1::bigint)",
                                                  {std::to_string(shared_->lockKey)});
    if (status.ok()) {
      // Read only once the lock is granted: taken earlier, it could miss what the previous holder
      // committed while this one waited.
      auto stamp = shared_->Stamp();
      if (stamp.ok()) before_ = *stamp;
      status = stamp.ok() ? jet::Status::Ok() : stamp.status();
    }
    if (!status.ok()) {
      // open_ is already true, so this sends the ROLLBACK that frees the connection for the next
      // transaction.
      Rollback();
      return status;
    }
    return table;
  }

  std::shared_ptr<Shared> shared_;
  bool open_ = false;
  bool wrote_ = false;
  // The stamp when the lock was granted; Commit pairs it with the one read after the writes.
  jet::FileStamp before_;
  std::optional<jet::CommitStamps> stamps_;
};

// Answers reads outside a ServerTransaction and, Scan apart, repeats them through Again after a
// dropped connection. Read keeps a snapshot of each table it has served and brings it up to date
// by the changes since; snapshots are shared with callers, so they are replaced, never altered.
class ServerDatabase : public jet::Database {
 public:
  explicit ServerDatabase(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

  const std::string& path() const override { return shared_->path; }
  jet::Result<std::vector<std::string>> TableNames() override {
    std::vector<std::string> names;
    for (const jet::TableSchema& table : shared_->file->tables) names.push_back(table.name);
    return names;
  }
  jet::Result<jet::TableSchema> Schema(const std::string& name) override {
    auto table = shared_->Must(name);
    if (!table.ok()) return table.status();
    return **table;
  }
  jet::Result<std::shared_ptr<const jet::TableSnapshot>> Read(const std::string& name) override {
    auto table = shared_->Must(name);
    if (!table.ok()) return table.status();
    auto stamp = shared_->Again([&] { return shared_->Stamp(); });
    if (!stamp.ok()) return stamp.status();
    // Keyed by the schema's spelling, so names differing in case share one entry. A failed first
    // read leaves snapshot null, and the next call loads the table again.
    Kept& kept = kept_[(*table)->name];
    if (kept.snapshot == nullptr) {
      auto rows = shared_->Again([&] { return ReadTable(*shared_->connection, **table); });
      if (!rows.ok()) return rows.status();
      kept.version = rows->version;
      kept.snapshot = std::make_shared<jet::TableSnapshot>(std::move(rows->snapshot));
    } else if (auto s = CatchUp(**table, kept); !s.ok()) {
      return s;
    }
    // The stamp read before the rows: a change between the two is seen at the next read.
    if (kept.snapshot->stamp != *stamp) {
      // Another table of the file may have moved the stamp with no row changed here. The copy
      // keeps snapshots already handed out as they were.
      auto copy = std::make_shared<jet::TableSnapshot>(*kept.snapshot);
      copy->stamp = *stamp;
      kept.snapshot = std::move(copy);
    }
    return std::shared_ptr<const jet::TableSnapshot>(kept.snapshot);
  }
  jet::Status Scan(const std::string& name, const jet::RowScanVisitor& visit) override {
    auto table = shared_->Must(name);
    if (!table.ok()) return table.status();
    return shared_->Scan(**table, visit);
  }
  jet::Result<std::vector<jet::Value>> ReadRow(const std::string& name, jet::RowId id) override {
    auto table = shared_->Must(name);
    if (!table.ok()) return table.status();
    return shared_->Again([&] { return shared_->ReadRow(**table, id, false); });
  }
  jet::Result<std::vector<jet::RowId>> RowIds(const std::string& name) override {
    auto table = shared_->Must(name);
    if (!table.ok()) return table.status();
    return shared_->Again([&] { return shared_->RowIds(**table); });
  }
  jet::Result<jet::FileStamp> Stamp() override {
    return shared_->Again([&] { return shared_->Stamp(); });
  }
  jet::Result<uint32_t> RowCount(const std::string& name) override {
    auto table = shared_->Must(name);
    if (!table.ok()) return table.status();
    auto count = shared_->Again([&] { return CountRows(*shared_->connection, **table); });
    if (!count.ok()) return count.status();
    return uint32_t(*count);
  }
  jet::Result<std::optional<std::vector<jet::RowId>>> FindRows(const std::string& name,
                                                               const std::string& column,
                                                               const jet::Value& value) override {
    auto table = shared_->Must(name);
    if (!table.ok()) return table.status();
    return shared_->Again([&] { return shared_->FindRows(**table, column, value); });
  }
  jet::Result<std::unique_ptr<jet::Transaction>> Begin() override {
    return std::unique_ptr<jet::Transaction>(new ServerTransaction(shared_));
  }

 private:
  struct Kept {
    std::shared_ptr<jet::TableSnapshot> snapshot;
    // The table's count that snapshot reflects, from which ChangesSince lists what is newer.
    int64_t version = 0;
  };
  // Brings the kept snapshot to the table's current count by the rows changed since.
  jet::Status CatchUp(const jet::TableSchema& table, Kept& kept) {
    auto changes =
        shared_->Again([&] { return ChangesSince(*shared_->connection, table, kept.version); });
    if (!changes.ok()) return changes.status();
    // An equal version means no row changed, which spares the copy of the whole table below.
    if (changes->version == kept.version) return jet::Status::Ok();
    auto next = std::make_shared<jet::TableSnapshot>(*kept.snapshot);
    std::unordered_map<int64_t, size_t> at;
    // Indexes the rows by id, so a changed row finds its place without a search. With ids 1, 2, 3
    // kept, a change to 2 replaces index 1, and a change to 4, not found, is appended as index 3.
    for (size_t i = 0; i < next->ids.size(); ++i) at[IdOf(next->ids[i])] = i;
    for (size_t k = 0; k < changes->changedIds.size(); ++k) {
      const auto found = at.find(IdOf(changes->changedIds[k]));
      if (found != at.end()) {
        next->rows[found->second] = std::move(changes->changedRows[k]);
      } else {
        next->ids.push_back(changes->changedIds[k]);
        next->rows.push_back(std::move(changes->changedRows[k]));
      }
    }
    if (!changes->deletedIds.empty()) {
      std::unordered_map<int64_t, bool> gone;
      for (const jet::RowId id : changes->deletedIds) gone[IdOf(id)] = true;
      size_t kept_ = 0;
      for (size_t i = 0; i < next->ids.size(); ++i) {
        if (gone.count(IdOf(next->ids[i]))) continue;
        next->ids[kept_] = next->ids[i];
        next->rows[kept_] = std::move(next->rows[i]);
        ++kept_;
      }
      next->ids.resize(kept_);
      next->rows.resize(kept_);
    }
    next->schema.rowCount = uint32_t(next->rows.size());
    kept.snapshot = std::move(next);
    // Moves forward together with the snapshot: a version ahead of its rows would make later calls
    // skip changes.
    kept.version = changes->version;
    return jet::Status::Ok();
  }

  std::shared_ptr<Shared> shared_;
  std::map<std::string, Kept> kept_;
};

}  // namespace

jet::Result<std::shared_ptr<jet::Database>> ServerFiles::Open(const std::string& path) {
  // "shop/DataCari.Mdb" gives "DataCari". With no slash rfind returns npos, npos + 1 wraps to 0
  // and the whole text is kept.
  std::string name = path.substr(path.rfind('/') + 1);
  if (const auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  const ProgramFile* file = nullptr;
  for (const ProgramFile& f : ProgramFiles()) {
    if (strcasecmp(f.name.c_str(), name.c_str()) == 0) file = &f;
  }
  if (file == nullptr) {
    return jet::Status::NotFound(path + " programın veri dosyalarından biri değil.");
  }
  // One database for each file: a later call with another spelling of the path gets the first one,
  // with its connection, its snapshots and its original path().
  if (const auto open = open_.find(file->name); open != open_.end()) return open->second;
  auto connection = Connection::Open(conninfo_);
  if (!connection.ok()) return connection.status();
  auto shared = std::make_shared<Shared>();
  shared->connection = std::move(*connection);
  shared->file = file;
  shared->path = path;
  shared->lockKey = LockKey(file->name);
  return open_[file->name] = std::make_shared<ServerDatabase>(std::move(shared));
}

}  // namespace pgsql
