// CompactDatabase: the file's user tables are read through a pager under its exclusive
// lock and copied, row by row in storage order, into a new file made from their schemas,
// committed every few thousand rows (the copy is nobody's data until it is renamed, so its
// saves need not be one), each table's indexes built once its rows are in; the copy is
// checked, renamed into place, and the replaced file emptied for any writer that opened it
// before the rename.
#include "jet/compact.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "format/byte_writer.h"
#include "table/catalog.h"
#include "db/database_checker.h"
#include "io/file_lock.h"
#include "format/format.h"
#include "db/index_bulk_builder.h"
#include "index/index_maintainer.h"
#include "jet/check.h"
#include "jet/database.h"
#include "io/out_of_memory.h"
#include "io/pager.h"
#include "io/rollback_journal.h"
#include "page/table_def_editor.h"
#include "page/table_def_reader.h"
#include "table/table_reader.h"
#include "table/table_writer.h"

namespace jet {
namespace {

// Rows copied between two commits of the copy: a few MB of pages.
constexpr size_t kRowsPerCommit = 20000;

// What a catalog object of this MSysObjects type is called, when a copy of the tables
// would lose it; null for the rest.
const char* LostInACopy(int64_t type) {
  switch (type) {
    case fmt::kObjectTypeLinkedTable:
    case fmt::kObjectTypeLinkedOdbc:
      return "the linked table";
    case fmt::kObjectTypeQuery:
      return "the query";
    case fmt::kObjectTypeRelationship:
      return "the relationship";
    case fmt::kObjectTypeForm:
      return "the form";
    case fmt::kObjectTypeMacro:
      return "the macro";
    case fmt::kObjectTypeReport:
      return "the report";
    case fmt::kObjectTypeModule:
      return "the module";
    default:
      return nullptr;
  }
}

Status RefuseWhatTheCopyWouldLose(Pager& pager) {
  JET_ASSIGN_OR_RETURN(TableDef objects, ReadTableDef(pager, fmt::kCatalogTdefPage, "MSysObjects"));
  const ColumnDef* type = objects.FindColumn("Type");
  const ColumnDef* name = objects.FindColumn("Name");
  if (!type || !name) return Status::Corruption(pager.path() + ": the catalog lacks its columns");
  const size_t typeAt = size_t(type - objects.columns.data());
  const size_t nameAt = size_t(name - objects.columns.data());
  std::optional<std::string> lost;
  JET_RETURN_IF_ERROR(ScanRows(pager, objects, [&](RowId, std::vector<Value>& row) -> Result<bool> {
    const int64_t* t = std::get_if<int64_t>(&row[typeAt]);
    const std::string* n = std::get_if<std::string>(&row[nameAt]);
    const char* kind = t ? LostInACopy(*t) : nullptr;
    // Access's own relationships join its own system tables, which it makes again itself.
    if (!kind || (n && n->rfind("MSys", 0) == 0)) return true;
    lost = std::string(kind) + " " + (n ? *n : std::string("?"));
    return false;
  }));
  if (lost) {
    return Status::NotSupported(pager.path() + " holds " + *lost +
                                ", which compact does not keep; the file is left as it was");
  }
  return Status::Ok();
}

// Where MSysObjects keeps what compact carries over, in one file's column order.
struct CatalogColumns {
  size_t parent = 0, name = 0, lvProp = 0, created = 0, updated = 0;

  static Result<CatalogColumns> Of(const TableDef& catalog) {
    CatalogColumns c;
    for (auto [at, column] : {std::pair{&c.parent, "ParentId"},
                              {&c.name, "Name"},
                              {&c.lvProp, "LvProp"},
                              {&c.created, "DateCreate"},
                              {&c.updated, "DateUpdate"}}) {
      const ColumnDef* found = catalog.FindColumn(column);
      if (!found) return Status::Corruption("the catalog lacks its column " + std::string(column));
      *at = size_t(found - catalog.columns.data());
    }
    return c;
  }
  std::optional<std::pair<int64_t, std::string>> KeyOf(const std::vector<Value>& row) const {
    const int64_t* p = std::get_if<int64_t>(&row[parent]);
    const std::string* n = std::get_if<std::string>(&row[name]);
    if (!p || !n) return std::nullopt;
    return std::pair{*p, *n};
  }
};

// A transaction-free writer of the copy: its own handle, lock and pager.
class CopyWriter {
 public:
  static Result<std::unique_ptr<CopyWriter>> Open(FileSystem* fs, const std::string& path) {
    JET_ASSIGN_OR_RETURN(auto file, fs->Open(path, OpenMode::kReadWrite));
    JET_RETURN_IF_ERROR(LockWithin(*file, path, LockMode::kExclusive));
    auto writer = std::unique_ptr<CopyWriter>(new CopyWriter(fs, path, std::move(file)));
    JET_RETURN_IF_ERROR(writer->pager_.Begin());
    JET_ASSIGN_OR_RETURN(std::vector<CatalogTable> catalog, ReadCatalog(writer->pager_));
    for (const CatalogTable& t : catalog) {
      if (t.system) continue;
      JET_ASSIGN_OR_RETURN(TableDef def, ReadTableDef(writer->pager_, t.tdefPage, t.name));
      writer->defs_.push_back(std::move(def));
    }
    return writer;
  }
  ~CopyWriter() {
    pager_.Rollback();
    (void)file_->Lock(LockMode::kUnlocked);
  }

  TableDef* Table(const std::string& name) {
    for (TableDef& def : defs_) {
      if (def.name == name) return &def;
    }
    return nullptr;
  }

  // Indexes are built once the table holds its rows (BuildIndexes), not row by row.
  Status Insert(TableDef& def, const std::vector<Value>& row) {
    JET_RETURN_IF_ERROR(TableWriter(pager_, def).Insert(row).status());
    if (++pending_ < kRowsPerCommit) return Status::Ok();
    return Commit();
  }

  Status BuildIndexes(const TableDef& def) { return BuildTableIndexes(pager_, def); }

  // Set before the rows go in, so that they are stored as the file stored them.
  Status KeepColumnMarks(const TableDef& from, TableDef& to) {
    return CopyColumnMarks(pager_, from, to);
  }

  // What the catalog records of the database and of each table besides its rows: their
  // properties (LvProp: the database's, whose Access version tells other programs which
  // Access made the file; a table's and its columns', such as Required, captions and
  // formats) and their dates. Matched by container and name.
  Status KeepCatalogEntries(Pager& source) {
    using Key = std::pair<int64_t, std::string>;
    std::map<Key, std::vector<Value>> kept;
    JET_ASSIGN_OR_RETURN(TableDef from, ReadTableDef(source, fmt::kCatalogTdefPage, "MSysObjects"));
    JET_ASSIGN_OR_RETURN(CatalogColumns f, CatalogColumns::Of(from));
    JET_RETURN_IF_ERROR(ScanRows(source, from, [&](RowId, std::vector<Value>& row) -> Result<bool> {
      std::optional<Key> key = f.KeyOf(row);
      if (!key) return true;
      const bool table = key->first == fmt::kTablesContainerId && Table(key->second);
      const bool database = key->first == fmt::kDatabasesContainerId && key->second == "MSysDb";
      if (table || database) kept[*key] = {row[f.lvProp], row[f.created], row[f.updated]};
      return true;
    }));
    JET_ASSIGN_OR_RETURN(TableDef to, ReadTableDef(pager_, fmt::kCatalogTdefPage, "MSysObjects"));
    JET_ASSIGN_OR_RETURN(CatalogColumns t, CatalogColumns::Of(to));
    std::vector<std::pair<RowId, std::vector<Value>>> changes;
    JET_RETURN_IF_ERROR(
        ScanRows(pager_, to, [&](RowId id, std::vector<Value>& row) -> Result<bool> {
          std::optional<Key> key = t.KeyOf(row);
          auto found = key ? kept.find(*key) : kept.end();
          if (found == kept.end()) return true;
          row[t.lvProp] = found->second[0];
          row[t.created] = found->second[1];
          row[t.updated] = found->second[2];
          changes.emplace_back(id, std::move(row));
          return true;
        }));
    TableWriter catalog(pager_, to);  // no key column changes: the catalog's indexes stay
    for (const auto& [id, row] : changes) JET_RETURN_IF_ERROR(catalog.Update(id, row));
    return Status::Ok();
  }

  Status Commit() {
    pending_ = 0;
    JET_RETURN_IF_ERROR(pager_.Commit());
    return pager_.Begin();
  }

 private:
  CopyWriter(FileSystem* fs, std::string path, std::unique_ptr<File> file)
      : file_(std::move(file)), pager_(fs, std::move(path), file_.get()) {}

  std::unique_ptr<File> file_;
  Pager pager_;
  std::vector<TableDef> defs_;
  size_t pending_ = 0;
};

// The copy takes the file's place, so it takes who may use it too: a copy left with the
// compacting account's owner and default mode would lock the shop's program out, or open
// the file to everyone. Given before any row is in it.
Status KeepOwnership(FileSystem* fs, const std::string& path, const std::string& copy) {
  JET_ASSIGN_OR_RETURN(FileOwnership ownership, fs->Ownership(path));
  Status s = fs->SetOwnership(copy, ownership);
  if (s.ok()) return s;
  return Status::IoError(path + ": the compacted copy cannot be given the file's owner, group " +
                         "and mode (" + s.message() + "); the file is left as it was");
}

// Every user table of `source` into a new file at `copy`.
Status WriteCopy(Pager& source, FileSystem* fs, const std::string& copy) {
  JET_RETURN_IF_ERROR(RefuseWhatTheCopyWouldLose(source));
  JET_ASSIGN_OR_RETURN(std::vector<CatalogTable> catalog, ReadCatalog(source));
  std::vector<TableDef> tables;
  std::vector<TableSchema> schemas;
  for (const CatalogTable& t : catalog) {
    if (t.system) continue;
    JET_ASSIGN_OR_RETURN(TableDef def, ReadTableDef(source, t.tdefPage, t.name));
    JET_RETURN_IF_ERROR(IndexMaintainer::Maintainable(def));
    schemas.push_back(def.Schema());
    tables.push_back(std::move(def));
  }
  JET_RETURN_IF_ERROR(Database::Create(copy, schemas, fs).status());
  JET_RETURN_IF_ERROR(KeepOwnership(fs, source.path(), copy));
  JET_ASSIGN_OR_RETURN(std::unique_ptr<CopyWriter> writer, CopyWriter::Open(fs, copy));
  JET_RETURN_IF_ERROR(writer->KeepCatalogEntries(source));
  for (const TableDef& from : tables) {
    TableDef* to = writer->Table(from.name);
    if (!to) return Status::Corruption(copy + ": the copy lacks table " + from.name);
    JET_RETURN_IF_ERROR(writer->KeepColumnMarks(from, *to));
    JET_RETURN_IF_ERROR(ScanRows(source, from, [&](RowId, std::vector<Value>& row) -> Result<bool> {
      JET_RETURN_IF_ERROR(writer->Insert(*to, row));
      return true;
    }));
    JET_RETURN_IF_ERROR(writer->BuildIndexes(*to));
  }
  return writer->Commit();
}

// A copy takes only the rows a damaged file still reaches, so the rest would be lost for
// good behind a copy that passes the check: such a file is refused, its damage named.
Status RefuseDamagedSource(FileSystem* fs, const std::string& path) {
  JET_ASSIGN_OR_RETURN(std::vector<std::string> problems, CheckLockedDatabase(fs, path));
  if (problems.empty()) return Status::Ok();
  std::string more;
  if (problems.size() > 1) more = " and " + std::to_string(problems.size() - 1) + " more";
  return Status::Corruption(path + " is damaged (" + problems.front() + more +
                            "); compact copies only a sound file, so the file is left as it was");
}

Status CheckCopy(FileSystem* fs, const std::string& copy) {
  JET_ASSIGN_OR_RETURN(std::vector<std::string> problems, CheckDatabase(copy, fs));
  if (!problems.empty()) {
    return Status::Corruption(copy + ": the compacted copy does not pass the check (" +
                              problems.front() + "); the file is left as it was");
  }
  return Status::Ok();
}

void RemoveCopy(FileSystem* fs, const std::string& copy) {
  bool any = false;
  for (const std::string& name : {copy + "-journal", copy}) {
    if (fs->Exists(name)) any = fs->Remove(name).ok() || any;
  }
  if (any) (void)fs->SyncDirectory(std::filesystem::path(copy).parent_path().string());
}

// Every open handle shares the file's kOpen lock for its life: a program holding the file
// open holds row ids the copy would give to other rows, so the compact waits for nobody
// and refuses. Kept until the file is replaced, so no program opens it meanwhile.
Status RefuseWhileOpenElsewhere(File& file, const std::string& path) {
  Status s = file.Lock(LockMode::kExclusive, LockRegion::kOpen);
  if (s.code() == Code::kBusy) {
    return Status::Busy(path + " is open in another program; close every program using it " +
                        "before compacting (the copy gives rows new ids, which a program " +
                        "holding the file open would not know); the file is left as it was");
  }
  return s.code() == Code::kCannotLock ? Status::Ok() : s;
}

Status Compact(const std::string& given, FileSystem* fs) {
  JET_ASSIGN_OR_RETURN(const std::string path, fs->RealPath(given));
  auto opened = fs->Open(path, OpenMode::kReadWrite);
  if (!opened.ok()) {
    return Status::IoError(path + " cannot be compacted: " + opened.status().message());
  }
  std::unique_ptr<File> file = std::move(*opened);
  JET_RETURN_IF_ERROR(LockWithin(*file, path, LockMode::kExclusive));
  JET_RETURN_IF_ERROR(RefuseWhileOpenElsewhere(*file, path));
  const std::string copy = CompactCopyPath(path);
  RemoveCopy(fs, copy);  // one a crashed compact left; the lock keeps out any other compact
  Status s = [&]() -> Status {
    Pager source(fs, path, file.get());
    JET_RETURN_IF_ERROR(source.Begin());  // undoes a save cut short
    JET_RETURN_IF_ERROR(RefuseDamagedSource(fs, path));
    JET_RETURN_IF_ERROR(WriteCopy(source, fs, copy));
    JET_RETURN_IF_ERROR(CheckCopy(fs, copy));
    return fs->Rename(copy, path);
  }();
  if (!s.ok()) {
    RemoveCopy(fs, copy);
    (void)file->Lock(LockMode::kUnlocked);
    return s;
  }
  s = fs->SyncDirectory(std::filesystem::path(path).parent_path().string());
  // Once the rename is durable, a writer that opened the replaced file before it and waits
  // for its lock must not save into a file nobody reads: it finds an empty file and fails.
  if (s.ok()) (void)file->Truncate(0);
  (void)file->Lock(LockMode::kUnlocked);
  if (!s.ok()) {
    return Status::IoError(path + ": the compacted copy replaced the file, but the folder " +
                           "could not be synced (" + s.message() + "); after a power cut the " +
                           "file may be the earlier one, which holds the same data");
  }
  return Status::Ok();
}

}  // namespace

std::string CompactCopyPath(const std::string& path) { return path + ".compacting"; }

Status CompactDatabase(const std::string& path, FileSystem* fs) {
  return CatchOutOfMemory([&] { return Compact(path, fs); });
}

}  // namespace jet
