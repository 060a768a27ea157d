#include "db/file_database.h"

#include <algorithm>

#include "page/database_header_reader.h"
#include "io/file_page_source.h"
#include "index/index_value_lookup.h"
#include "io/out_of_memory.h"
#include "io/pager.h"
#include "db/read_section.h"
#include "page/table_def_reader.h"
#include "page/usage_map_reader.h"
#include "table/table_reader.h"
#include "db/write_transaction.h"

namespace jet {
namespace {

bool SameNameIgnoringAsciiCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// One handle per file per process: the same (file system, path) gets the same object.
std::mutex registryMutex;
std::map<std::pair<FileSystem*, std::string>, std::weak_ptr<Database>>& Registry() {
  static std::map<std::pair<FileSystem*, std::string>, std::weak_ptr<Database>> map;
  return map;
}

}  // namespace

Result<std::shared_ptr<Database>> Database::Open(const std::string& given, FileSystem* fs) {
  return CatchOutOfMemory([&]() -> Result<std::shared_ptr<Database>> {
    // Two names of one file (a symbolic link and its target) get one handle, lock and journal.
    JET_ASSIGN_OR_RETURN(const std::string path, fs->RealPath(given));
    std::lock_guard<std::mutex> lock(registryMutex);
    auto& registry = Registry();
    std::erase_if(registry, [](const auto& entry) { return entry.second.expired(); });
    auto& slot = registry[{fs, path}];
    if (auto existing = slot.lock()) {
      // A handle stays with the file it opened, whose row ids it handed out; a file put in
      // its place since (a compact's copy) gets a handle of its own.
      auto now = fs->Stat(path);
      const auto* held = static_cast<FileDatabase*>(existing.get());
      if (!now.ok() || SameFile(*now, held->identity())) return existing;
    }
    JET_ASSIGN_OR_RETURN(auto db, FileDatabase::OpenFile(path, fs));
    slot = db;
    return std::shared_ptr<Database>(std::move(db));
  });
}

Status SettleJournal(const std::string& given, FileSystem* fs) {
  return CatchOutOfMemory([&]() -> Status {
    JET_ASSIGN_OR_RETURN(const std::string path, fs->RealPath(given));
    return Pager::RecoverInterruptedSave(fs, path);
  });
}

Result<bool> HasInterruptedSave(const std::string& given, FileSystem* fs) {
  return CatchOutOfMemory([&]() -> Result<bool> {
    JET_ASSIGN_OR_RETURN(const std::string path, fs->RealPath(given));
    return Pager::HasHotJournal(fs, path);
  });
}

Result<std::shared_ptr<FileDatabase>> FileDatabase::OpenFile(const std::string& path,
                                                             FileSystem* fs) {
  std::shared_ptr<FileDatabase> db(new FileDatabase(path, fs));
  std::lock_guard<std::mutex> lock(db->mu_);
  ReadSection reading(fs, path, *db->locks_);
  JET_RETURN_IF_ERROR(reading.status());
  JET_RETURN_IF_ERROR(db->locks_->HoldOpen());
  JET_RETURN_IF_ERROR(reading.status());
  JET_RETURN_IF_ERROR(db->RefreshLocked());
  return db;
}

void FileDatabase::ForgetLocked() {
  stamp_.reset();
  source_.reset();
  catalog_.clear();
  defs_.clear();
  snapshots_.clear();
}

Status FileDatabase::RefreshLocked() {
  JET_ASSIGN_OR_RETURN(FileStamp stamp, fs_->Stat(path_));
  if (stamp_ && *stamp_ == stamp && source_) {
    source_->ForgetReadAhead();  // pages read ahead belong to an earlier read
    return Status::Ok();
  }
  ForgetLocked();
  JET_ASSIGN_OR_RETURN(auto source, FilePageSource::Open(fs_, path_));
  JET_RETURN_IF_ERROR(ReadDatabaseHeader(*source).status());
  JET_ASSIGN_OR_RETURN(catalog_, ReadCatalog(*source));
  source_ = std::move(source);
  stamp_ = stamp;
  return Status::Ok();
}

namespace {

// A file cut short (a copy broken off, a full disk) still holds its first pages whole, so
// it opens and reads until a row past the cut is wanted. The table's owned-pages map names
// every page of its rows: one named past the end shows the cut at once, for a page or two
// read when the definition is first read.
Status CheckTableWithinFile(PageSource& src, const TableDef& def) {
  JET_ASSIGN_OR_RETURN(UsageMap owned, ReadUsageMap(src, def.ownedMap));
  if (owned.pagesPastEnd == 0) return Status::Ok();
  return Status::Corruption(src.path() + ", page " + std::to_string(def.page) + ": table " +
                            def.name + " owns " + std::to_string(owned.pagesPastEnd) +
                            " page(s) past the end of the file, which holds " +
                            std::to_string(src.PageCount()) + " pages: the file was cut short");
}

}  // namespace

Result<const TableDef*> FileDatabase::FindTableLocked(const std::string& table) {
  JET_RETURN_IF_ERROR(RefreshLocked());
  const CatalogTable* found = nullptr;
  for (const auto& t : catalog_) {
    if (!t.system && t.name == table) found = &t;
  }
  for (const auto& t : catalog_) {
    if (!found && !t.system && SameNameIgnoringAsciiCase(t.name, table)) found = &t;
  }
  if (!found) return Status::NotFound(path_ + ": no table named " + table);
  auto it = defs_.find(found->tdefPage);
  if (it == defs_.end()) {
    JET_ASSIGN_OR_RETURN(TableDef def, ReadTableDef(*source_, found->tdefPage, found->name));
    JET_RETURN_IF_ERROR(CheckTableWithinFile(*source_, def));
    it = defs_.emplace(found->tdefPage, std::move(def)).first;
  }
  return &it->second;
}

Result<std::vector<std::string>> FileDatabase::TableNames() {
  return CatchOutOfMemory([&]() -> Result<std::vector<std::string>> {
    std::lock_guard<std::mutex> lock(mu_);
    ReadSection reading(fs_, path_, *locks_);
    JET_RETURN_IF_ERROR(reading.status());
    JET_RETURN_IF_ERROR(RefreshLocked());
    std::vector<std::string> names;
    for (const auto& t : catalog_) {
      if (!t.system) names.push_back(t.name);
    }
    return names;
  });
}

Result<TableSchema> FileDatabase::Schema(const std::string& table) {
  return CatchOutOfMemory([&]() -> Result<TableSchema> {
    std::lock_guard<std::mutex> lock(mu_);
    ReadSection reading(fs_, path_, *locks_);
    JET_RETURN_IF_ERROR(reading.status());
    JET_ASSIGN_OR_RETURN(const TableDef* def, FindTableLocked(table));
    return def->Schema();
  });
}

Result<std::shared_ptr<const TableSnapshot>> FileDatabase::Read(const std::string& table) {
  return CatchOutOfMemory([&]() -> Result<std::shared_ptr<const TableSnapshot>> {
    std::lock_guard<std::mutex> lock(mu_);
    ReadSection reading(fs_, path_, *locks_);
    JET_RETURN_IF_ERROR(reading.status());
    JET_ASSIGN_OR_RETURN(const TableDef* def, FindTableLocked(table));
    auto cached = snapshots_.find(def->page);
    if (cached != snapshots_.end()) return cached->second;
    auto snapshot = std::make_shared<TableSnapshot>();
    snapshot->schema = def->Schema();
    snapshot->stamp = *stamp_;
    JET_RETURN_IF_ERROR(ReadRows(*source_, *def, snapshot->ids, snapshot->rows));
    std::shared_ptr<const TableSnapshot> shared = std::move(snapshot);
    snapshots_[def->page] = shared;
    return shared;
  });
}

Status FileDatabase::Scan(const std::string& table, const RowScanVisitor& visit) {
  std::lock_guard<std::mutex> lock(mu_);
  ReadSection reading(fs_, path_, *locks_);
  JET_RETURN_IF_ERROR(reading.status());
  JET_ASSIGN_OR_RETURN(const TableDef* def, FindTableLocked(table));
  return ScanRows(*source_, *def, visit);
}

Result<std::vector<RowId>> FileDatabase::RowIds(const std::string& table) {
  return CatchOutOfMemory([&]() -> Result<std::vector<RowId>> {
    std::lock_guard<std::mutex> lock(mu_);
    ReadSection reading(fs_, path_, *locks_);
    JET_RETURN_IF_ERROR(reading.status());
    JET_ASSIGN_OR_RETURN(const TableDef* def, FindTableLocked(table));
    return LiveRowIds(*source_, *def);
  });
}

Result<std::vector<Value>> FileDatabase::ReadRow(const std::string& table, RowId id) {
  std::lock_guard<std::mutex> lock(mu_);
  ReadSection reading(fs_, path_, *locks_);
  JET_RETURN_IF_ERROR(reading.status());
  JET_ASSIGN_OR_RETURN(const TableDef* def, FindTableLocked(table));
  return ReadLiveRow(*source_, *def, id);
}

Result<std::vector<std::optional<std::vector<Value>>>> FileDatabase::ReadRowsById(
    const std::string& table, const std::vector<RowId>& ids) {
  return CatchOutOfMemory([&]() -> Result<std::vector<std::optional<std::vector<Value>>>> {
    std::lock_guard<std::mutex> lock(mu_);
    ReadSection reading(fs_, path_, *locks_);
    JET_RETURN_IF_ERROR(reading.status());
    JET_ASSIGN_OR_RETURN(const TableDef* def, FindTableLocked(table));
    std::vector<std::optional<std::vector<Value>>> rows;
    rows.reserve(ids.size());
    for (const RowId id : ids) {
      auto row = ReadLiveRow(*source_, *def, id);
      if (!row.ok() && row.status().code() != Code::kNotFound) return row.status();
      rows.push_back(row.ok() ? std::optional(std::move(*row)) : std::nullopt);
    }
    return rows;
  });
}

Result<FileStamp> FileDatabase::Stamp() { return fs_->Stat(path_); }

Result<uint32_t> FileDatabase::RowCount(const std::string& table) {
  return CatchOutOfMemory([&]() -> Result<uint32_t> {
    std::lock_guard<std::mutex> lock(mu_);
    ReadSection reading(fs_, path_, *locks_);
    JET_RETURN_IF_ERROR(reading.status());
    JET_ASSIGN_OR_RETURN(const TableDef* def, FindTableLocked(table));
    // Read again rather than taken from the cached definition: the page is the count's
    // one home, and one read costs less than trusting the file's stamp to the second.
    return ReadTableRowCount(*source_, def->page, def->name);
  });
}

Result<std::optional<std::vector<RowId>>> FileDatabase::FindRows(const std::string& table,
                                                                 const std::string& column,
                                                                 const Value& value) {
  return CatchOutOfMemory([&]() -> Result<std::optional<std::vector<RowId>>> {
    std::lock_guard<std::mutex> lock(mu_);
    ReadSection reading(fs_, path_, *locks_);
    JET_RETURN_IF_ERROR(reading.status());
    JET_ASSIGN_OR_RETURN(const TableDef* def, FindTableLocked(table));
    return FindRowsWithValue(*source_, *def, column, value);
  });
}

Result<std::unique_ptr<Transaction>> FileDatabase::Begin() {
  return CatchOutOfMemory([&]() -> Result<std::unique_ptr<Transaction>> {
    // A commit drops every cached page, definition and snapshot: the next read sees it even
    // when the file's size and time stamp did not change.
    std::weak_ptr<Database> self = weak_from_this();
    return BeginWriteTransaction(shared_from_this(), fs_, locks_, locks_->identity(), [this, self] {
      if (auto alive = self.lock()) {
        std::lock_guard<std::mutex> lock(mu_);
        ForgetLocked();
      }
    });
  });
}

}  // namespace jet
