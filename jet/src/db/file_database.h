// The Database for a file on a FileSystem: opens it read-only, lists its user tables and
// reads them, whole or a row at a time. Decoded tables are kept as snapshots and handed out again
// while the file's stamp (size, modification time, inode) is unchanged; any change re-reads page 0
// and the catalog. Decoding lives in the catalog, table_def_reader and table_reader units.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "table/catalog.h"
#include "io/file_lock.h"
#include "jet/database.h"
#include "io/file_page_source.h"
#include "page/table_def.h"

namespace jet {

class FileDatabase : public Database {
 public:
  static Result<std::shared_ptr<FileDatabase>> OpenFile(const std::string& path, FileSystem* fs);

  const std::string& path() const override { return path_; }
  // The file this handle opened and reads row ids from (see FileLockState::HoldOpen).
  const FileStamp& identity() const { return locks_->identity(); }
  Result<std::vector<std::string>> TableNames() override;
  Result<TableSchema> Schema(const std::string& table) override;
  Result<std::shared_ptr<const TableSnapshot>> Read(const std::string& table) override;
  Status Scan(const std::string& table, const RowScanVisitor& visit) override;
  Result<std::vector<RowId>> RowIds(const std::string& table) override;
  Result<std::vector<Value>> ReadRow(const std::string& table, RowId id) override;
  Result<std::vector<std::optional<std::vector<Value>>>> ReadRowsById(
      const std::string& table, const std::vector<RowId>& ids) override;
  Result<FileStamp> Stamp() override;
  Result<uint32_t> RowCount(const std::string& table) override;
  Result<std::optional<std::vector<RowId>>> FindRows(const std::string& table,
                                                     const std::string& column,
                                                     const Value& value) override;
  Result<std::unique_ptr<Transaction>> Begin() override;

 protected:
  FileDatabase(std::string path, FileSystem* fs)
      : path_(std::move(path)), fs_(fs), locks_(std::make_shared<FileLockState>(fs, path_)) {}

  // Brings the page source and catalog up to date with the file. Callers hold mu_.
  Status RefreshLocked();
  // Drops every cached page source, definition and snapshot. Callers hold mu_.
  void ForgetLocked();
  Result<const TableDef*> FindTableLocked(const std::string& table);

  const std::string path_;
  FileSystem* const fs_;
  std::mutex mu_;
  std::shared_ptr<FileLockState> locks_;  // shared lock per read; shared with transactions
  std::optional<FileStamp> stamp_;
  std::unique_ptr<FilePageSource> source_;
  std::vector<CatalogTable> catalog_;
  std::map<uint32_t, TableDef> defs_;  // by TDEF page
  std::map<uint32_t, std::shared_ptr<const TableSnapshot>> snapshots_;
};

}  // namespace jet
