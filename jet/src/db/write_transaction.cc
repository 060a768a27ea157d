#include "db/write_transaction.h"

#include <map>

#include "db/access_time.h"
#include "table/catalog.h"
#include "io/file_lock.h"
#include "index/index_maintainer.h"
#include "index/index_value_lookup.h"
#include "io/out_of_memory.h"
#include "io/pager.h"
#include "db/table_adder.h"
#include "page/table_def_reader.h"
#include "table/table_reader.h"
#include "table/table_writer.h"

namespace jet {
namespace {

bool SameIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

class WriteTransaction final : public Transaction {
 public:
  WriteTransaction(std::shared_ptr<Database> owner, FileSystem* fs, std::unique_ptr<File> file,
                   std::shared_ptr<FileLockState> locks, FileStamp identity,
                   std::function<void()> committed)
      : owner_(std::move(owner)),
        fs_(fs),
        file_(std::move(file)),
        locks_(std::move(locks)),
        identity_(identity),
        pager_(fs, owner_->path(), file_.get()),
        committed_(std::move(committed)) {}
  ~WriteTransaction() override { Rollback(); }

  Result<RowId> Insert(const std::string& table, const std::vector<Value>& row) override {
    RowId id;
    JET_RETURN_IF_ERROR(Apply(table, [&](TableWriter& w) -> Status {
      JET_ASSIGN_OR_RETURN(id, w.Insert(row));
      return Status::Ok();
    }));
    return id;
  }
  Status Update(const std::string& table, RowId id, const std::vector<Value>& row) override {
    return Apply(table, [&](TableWriter& w) { return w.Update(id, row); });
  }
  Status Delete(const std::string& table, RowId id) override {
    return Apply(table, [&](TableWriter& w) { return w.Delete(id); });
  }
  Status CreateTable(const TableSchema& table) override {
    JET_RETURN_IF_ERROR(Start());
    return CatchOutOfMemory(
        [&] { return Guarded([&] { return AddUserTable(pager_, table, NowAsAccessDate()); }); });
  }

  Result<std::shared_ptr<const TableSnapshot>> Read(const std::string& table) override {
    JET_RETURN_IF_ERROR(Start());
    return CatchOutOfMemory([&]() -> Result<std::shared_ptr<const TableSnapshot>> {
      JET_ASSIGN_OR_RETURN(TableDef * def, Table(table));
      auto snapshot = std::make_shared<TableSnapshot>();
      snapshot->schema = def->Schema();
      JET_RETURN_IF_ERROR(ReadRows(pager_, *def, snapshot->ids, snapshot->rows));
      return std::shared_ptr<const TableSnapshot>(std::move(snapshot));
    });
  }
  Result<std::vector<Value>> ReadRow(const std::string& table, RowId id) override {
    JET_RETURN_IF_ERROR(Start());
    return CatchOutOfMemory([&]() -> Result<std::vector<Value>> {
      JET_ASSIGN_OR_RETURN(TableDef * def, Table(table));
      return TableWriter(pager_, *def).Read(id);
    });
  }
  Status Scan(const std::string& table, const RowScanVisitor& visit) override {
    JET_RETURN_IF_ERROR(Start());
    JET_ASSIGN_OR_RETURN(TableDef * def, Table(table));
    return ScanRows(pager_, *def, visit);
  }
  Result<std::vector<RowId>> RowIds(const std::string& table) override {
    JET_RETURN_IF_ERROR(Start());
    return CatchOutOfMemory([&]() -> Result<std::vector<RowId>> {
      JET_ASSIGN_OR_RETURN(TableDef * def, Table(table));
      return LiveRowIds(pager_, *def);
    });
  }
  Result<TableSchema> Schema(const std::string& table) override {
    JET_RETURN_IF_ERROR(Start());
    JET_ASSIGN_OR_RETURN(TableDef * def, Table(table));
    return def->Schema();
  }
  Result<std::optional<std::vector<RowId>>> FindRows(const std::string& table,
                                                     const std::string& column,
                                                     const Value& value) override {
    JET_RETURN_IF_ERROR(Start());
    return CatchOutOfMemory([&]() -> Result<std::optional<std::vector<RowId>>> {
      JET_ASSIGN_OR_RETURN(TableDef * def, Table(table));
      return FindRowsWithValue(pager_, *def, column, value);
    });
  }

  Status Commit() override {
    if (finished_) return Status::InvalidArgument(owner_->path() + ": the transaction has ended");
    if (damage_) {  // nothing of a transaction that met damage goes into the file
      Rollback();
      return *damage_;
    }
    finished_ = true;
    if (!locked_) return Status::Ok();
    Status s = CatchOutOfMemory([&] { return pager_.Commit(); });
    if (!s.ok() && pager_.outcomeUnknown()) s = Settle(s);
    if (s.ok() && before_) {
      if (auto after = fs_->Stat(owner_->path()); after.ok()) stamps_ = {*before_, *after};
    }
    Unlock();
    if (committed_) committed_();
    return s;
  }

  std::optional<CommitStamps> Stamps() const override { return stamps_; }

  void Rollback() override {
    if (finished_) return;
    finished_ = true;
    pager_.Rollback();
    Unlock();
  }

 private:
  void Unlock() {
    if (!locked_) return;
    (void)file_->Lock(LockMode::kUnlocked);
    if (locks_) locks_->SetOwnWriter(false);
    locked_ = false;
  }

  Status Start() {
    if (finished_) return Status::InvalidArgument(owner_->path() + ": the transaction has ended");
    if (damage_) return *damage_;
    if (locked_) return Status::Ok();
    Status s =
        CatchOutOfMemory([&] { return LockWithin(*file_, owner_->path(), LockMode::kExclusive); });
    JET_RETURN_IF_ERROR(s);
    locked_ = true;
    if (locks_) locks_->SetOwnWriter(true);
    s = CatchOutOfMemory([&] { return WritingTheHandlesFile(); });
    // Rolls back a save cut short, once the file locked is known to be the one named.
    if (s.ok()) s = CatchOutOfMemory([&] { return pager_.Begin(); });
    if (!s.ok()) {
      Unlock();
      return s;
    }
    // Taken under the lock, after any rollback: no one can write between this and the commit.
    if (auto stamp = fs_->Stat(owner_->path()); stamp.ok()) before_ = *stamp;
    return s;
  }

  // A commit whose outcome was left unknown is judged again under the lock still held, as
  // the next opening would judge it, so that the caller hears which it was: a retry of a
  // save that stands would store it twice.
  Status Settle(const Status& cause) {
    auto stands = CatchOutOfMemory([&] { return pager_.SettleUnknownCommit(); });
    if (!stands.ok()) return cause;  // still unknown: the next opening decides
    if (*stands) return Status::Ok();
    return Status::IoError(owner_->path() +
                           ": the disk failed at the moment of saving; the file was read "
                           "again and this save is not in it");
  }

  // The file locked is the one the handle opened: row ids the caller read through the
  // handle name its rows, and no other file's.
  Status WritingTheHandlesFile() {
    JET_ASSIGN_OR_RETURN(FileStamp locked, file_->Stat());
    if (SameFile(locked, identity_)) return Status::Ok();
    return ReplacedSinceOpened(owner_->path());
  }

  Result<TableDef*> Table(const std::string& name) {
    for (auto& [key, def] : defs_) {
      if (key == name) return &def;
    }
    JET_ASSIGN_OR_RETURN(std::vector<CatalogTable> catalog, ReadCatalog(pager_));
    const CatalogTable* found = nullptr;
    for (const auto& t : catalog) {
      if (!t.system && t.name == name) found = &t;
    }
    for (const auto& t : catalog) {
      if (!found && !t.system && SameIgnoringAsciiCase(t.name, name)) found = &t;
    }
    if (!found) return Status::NotFound(owner_->path() + ": no table named " + name);
    JET_ASSIGN_OR_RETURN(TableDef def, ReadTableDef(pager_, found->tdefPage, found->name));
    return &(defs_[name] = std::move(def));
  }

  // A table whose indexes this engine cannot keep may be read but not changed.
  Status Writable(const TableDef& def) {
    Status maintainable = IndexMaintainer::Maintainable(def);  // names the index and why
    if (!maintainable.ok()) {
      return Status::NotSupported(owner_->path() + ": " + maintainable.message() +
                                  "; the table is read-only");
    }
    return Status::Ok();
  }

  template <class Op>
  Status Apply(const std::string& table, Op op) {
    JET_RETURN_IF_ERROR(Start());
    return CatchOutOfMemory([&] { return ApplyStarted(table, op); });
  }
  template <class Op>
  Status ApplyStarted(const std::string& table, Op& op) {
    return Guarded([&]() -> Status {
      JET_ASSIGN_OR_RETURN(TableDef * def, Table(table));
      JET_RETURN_IF_ERROR(Writable(*def));
      IndexMaintainer indexes(pager_, *def);
      TableWriter writer(pager_, *def, def->realIndexes.empty() ? nullptr : &indexes);
      return op(writer);
    });
  }
  // Runs one operation all-or-nothing within the transaction.
  template <class Op>
  Status Guarded(const Op& op) {
    Pager::Savepoint mark = pager_.Mark();
    std::map<std::string, TableDef> defsBefore = defs_;
    Status s = CatchOutOfMemory(op);
    if (!s.ok()) {  // undo this operation only; earlier ones stay pending
      pager_.RestoreTo(std::move(mark));
      defs_ = std::move(defsBefore);
    }
    // A write that met damage (a page marked free that is still in use, a map that does
    // not add up) ends the transaction's writing: a file in that state takes nothing more.
    if (s.code() == Code::kCorruption) damage_ = s;
    return s;
  }

  std::shared_ptr<Database> owner_;
  FileSystem* fs_;
  std::unique_ptr<File> file_;
  std::shared_ptr<FileLockState> locks_;
  const FileStamp identity_;  // the file the handle's row ids belong to
  Pager pager_;
  std::function<void()> committed_;
  std::map<std::string, TableDef> defs_;
  bool locked_ = false;
  bool finished_ = false;
  std::optional<Status> damage_;
  std::optional<FileStamp> before_;
  std::optional<CommitStamps> stamps_;
};

}  // namespace

Result<std::unique_ptr<Transaction>> BeginWriteTransaction(std::shared_ptr<Database> owner,
                                                           FileSystem* fs,
                                                           std::shared_ptr<FileLockState> locks,
                                                           FileStamp identity,
                                                           std::function<void()> committed) {
  auto file = fs->Open(owner->path(), OpenMode::kReadWrite);
  if (!file.ok()) {
    return Status::IoError(owner->path() + " cannot be changed: " + file.status().message());
  }
  return std::unique_ptr<Transaction>(new WriteTransaction(
      std::move(owner), fs, std::move(*file), std::move(locks), identity, std::move(committed)));
}

}  // namespace jet
