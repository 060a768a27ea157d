// A Jet 4 (.mdb, Access 2000) database file: open, read tables, change them in
// all-or-nothing transactions, or create a new file.
//
// One Database per file per process: Open hands out the handle already open for a path,
// or for another name of the same file (symbolic links are resolved; path() is the real one).
// Reads take the file's shared lock for their duration; a Transaction holds the exclusive
// lock from its first read or change to Commit or Rollback. A rollback journal beside the file
// ("<file>-journal") makes every commit atomic and durable; a hot journal found at open is
// rolled back first, when it was made for this file; one made for another file (a copy put
// back from a backup) is set aside under a dated name and the open fails once with
// ForeignJournal.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jet/file_system.h"
#include "jet/row_id.h"
#include "jet/schema.h"
#include "jet/status.h"
#include "jet/value.h"

namespace jet {

// Every live row of a table, in storage order, as read at one moment. Immutable and shared:
// a caller may keep it as long as it likes; later changes produce a new snapshot.
struct TableSnapshot {
  TableSchema schema;
  std::vector<RowId> ids;
  std::vector<std::vector<Value>> rows;  // rows[i] belongs to ids[i]; one Value per column
  FileStamp stamp;  // the file's stamp these rows belong to (Database::Read only)
};

// The file's stamp as a transaction found it when it took the exclusive lock, and as its
// commit left it. A reader whose copy was current at `before` and applies that transaction's
// own changes is current at `after`; any other stamp means another program wrote.
struct CommitStamps {
  FileStamp before;
  FileStamp after;
};

// A row handed over by a scan, which the visitor may move from. Answers whether to go on.
using RowScanVisitor = std::function<Result<bool>(RowId id, std::vector<Value>& row)>;

class Transaction;

class Database : public std::enable_shared_from_this<Database> {
 public:
  virtual ~Database() = default;

  // Opens an existing file, or returns the handle this process already has for it.
  static Result<std::shared_ptr<Database>> Open(const std::string& path,
                                                FileSystem* fs = FileSystem::Default());
  // Creates a new file holding `tables` (no rows); refuses an existing path.
  static Result<std::shared_ptr<Database>> Create(const std::string& path,
                                                  const std::vector<TableSchema>& tables,
                                                  FileSystem* fs = FileSystem::Default());

  virtual const std::string& path() const = 0;
  // User tables in catalog order (system and hidden tables left out).
  virtual Result<std::vector<std::string>> TableNames() = 0;
  virtual Result<TableSchema> Schema(const std::string& table) = 0;
  // Cheap when the file has not changed since the last read of this table: the same
  // snapshot comes back without decoding a page. A change by another process is seen.
  virtual Result<std::shared_ptr<const TableSnapshot>> Read(const std::string& table) = 0;
  // Every live row in storage order, decoded one at a time as the table is read page by page
  // under one shared lock: memory holds a page and a row, whatever the table holds. `visit`
  // runs while this handle is busy and must not call it.
  virtual Status Scan(const std::string& table, const RowScanVisitor& visit) = 0;
  // One live row by its id, reading only its page (and a moved row's body); NotFound when
  // the table has no live row there.
  virtual Result<std::vector<Value>> ReadRow(const std::string& table, RowId id) = 0;
  // The live rows of `ids`, in that order, as ReadRow reads each but under one shared lock
  // (a caller reading the few thousand rows an index or a map named pays no lock per row); a
  // row the table no longer holds comes back as nothing in its place.
  virtual Result<std::vector<std::optional<std::vector<Value>>>> ReadRowsById(
      const std::string& table, const std::vector<RowId>& ids) {
    std::vector<std::optional<std::vector<Value>>> rows;
    rows.reserve(ids.size());
    for (const RowId id : ids) {
      auto row = ReadRow(table, id);
      if (!row.ok() && row.status().code() != Code::kNotFound) return row.status();
      rows.push_back(row.ok() ? std::optional(std::move(*row)) : std::nullopt);
    }
    return rows;
  }
  // The ids of every live row, in the order Scan visits them, under one shared lock and
  // without decoding a row: each data page's slot table is read (and a moved row's
  // pointer followed, to skip a row whose body is deleted). Eight bytes a row, so a caller
  // can list a big table and read by id only the rows it shows.
  virtual Result<std::vector<RowId>> RowIds(const std::string& table) = 0;
  // The file's stamp now, without reading it: compared with a snapshot's or a commit's
  // stamp, it tells whether anyone has written since.
  virtual Result<FileStamp> Stamp() = 0;
  // The row count the file stores in the table's definition, reading that one page: no row
  // is read. This engine's writes keep it exact, as Access and other writers of the format
  // keep it too; a file damaged there is what CheckDatabase reports.
  virtual Result<uint32_t> RowCount(const std::string& table) = 0;
  // The ids, in storage order (page, then slot), of the live rows whose `column` holds
  // exactly `value` (text: the same characters, letter case included), found through an
  // index of the table whose only key column is `column`, under one shared lock: only the
  // index pages on the way and the pages of the rows under the value's key are read.
  // Nullopt when no index can answer (none on that column alone, or the value's key is one
  // the engine cannot make): the caller scans. NotFound for a column the table lacks,
  // InvalidArgument for a value of a kind the column never holds.
  virtual Result<std::optional<std::vector<RowId>>> FindRows(const std::string& table,
                                                             const std::string& column,
                                                             const Value& value) = 0;

  // Starts a write transaction (waits about two seconds at most for the exclusive lock).
  virtual Result<std::unique_ptr<Transaction>> Begin() = 0;
};

// What every opening of `path` does first, for a program that copies the file without
// opening it as a Database (a backup): undoes a save another program left half done (or
// sets aside another file's journal: ForeignJournal) and removes a finished journal when
// the file can be had exclusively at once. InterruptedSave when a half-done save cannot be
// undone here; Busy when a writer keeps the file longer than the lock wait.
Status SettleJournal(const std::string& path, FileSystem* fs = FileSystem::Default());
// Whether a save cut short, still to be undone, lies beside `path`.
Result<bool> HasInterruptedSave(const std::string& path, FileSystem* fs = FileSystem::Default());

// Changes made through a Transaction are seen by the Database's reads only after Commit;
// the Transaction's own reads see them at once. Destroying an uncommitted Transaction rolls
// it back.
class Transaction {
 public:
  virtual ~Transaction() = default;
  // The table, or one row of it, as stored now with this transaction's changes. Both take
  // the exclusive lock as a change does, so what they return cannot change under the
  // caller before Commit: a change computed from it overwrites nobody's. ReadRow gives
  // NotFound when the row is gone.
  virtual Result<std::shared_ptr<const TableSnapshot>> Read(const std::string& table) = 0;
  virtual Result<std::vector<Value>> ReadRow(const std::string& table, RowId id) = 0;
  // As Database::Scan, with this transaction's changes and under its exclusive lock;
  // `visit` must not change the table.
  virtual Status Scan(const std::string& table, const RowScanVisitor& visit) = 0;
  // As Database::RowIds, with this transaction's changes and under its exclusive lock.
  virtual Result<std::vector<RowId>> RowIds(const std::string& table) = 0;
  virtual Result<TableSchema> Schema(const std::string& table) = 0;
  // As Database::FindRows, with this transaction's changes and under its exclusive lock.
  virtual Result<std::optional<std::vector<RowId>>> FindRows(const std::string& table,
                                                             const std::string& column,
                                                             const Value& value) = 0;
  virtual Result<RowId> Insert(const std::string& table, const std::vector<Value>& row) = 0;
  virtual Status Update(const std::string& table, RowId id, const std::vector<Value>& row) = 0;
  virtual Status Delete(const std::string& table, RowId id) = 0;
  // Adds an empty user table with its indexes (laid out and checked as Create does), which
  // this transaction's later calls can fill; it is in the file from Commit, with the rest.
  // InvalidArgument when a table or query of that name exists, in any letter case, or the
  // schema breaks a rule of Create's; a failure leaves the transaction as it was before.
  virtual Status CreateTable(const TableSchema& table) = 0;
  virtual Status Commit() = 0;
  virtual void Rollback() = 0;
  // After a Commit that wrote: the stamps it found and left. Empty before, after a commit
  // that changed nothing, after a failure, or when the file's stamp could not be read.
  virtual std::optional<CommitStamps> Stamps() const = 0;
};

}  // namespace jet
