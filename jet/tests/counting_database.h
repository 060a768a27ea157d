// A database that passes everything to a real one and counts what is decoded through it:
// whole tables read (and their rows), rows visited by scans, rows read by id. Listing row
// ids decodes none. Tests of the rooms above the engine derive from it to fail saves too.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jet/database.h"

namespace jet::testing {

class CountingDatabase : public Database {
 public:
  explicit CountingDatabase(std::shared_ptr<Database> real) : real_(std::move(real)) {}

  int tableReads = 0;
  int64_t rowsInTables = 0;  // rows of the tables read whole
  int64_t rowsScanned = 0;
  int rowReads = 0;
  void ResetCounts() { tableReads = rowReads = 0, rowsInTables = rowsScanned = 0; }
  int64_t RowsDecoded() const { return rowsInTables + rowsScanned + rowReads; }

  const std::string& path() const override { return real_->path(); }
  Result<std::vector<std::string>> TableNames() override { return real_->TableNames(); }
  Result<TableSchema> Schema(const std::string& t) override { return real_->Schema(t); }
  Result<std::shared_ptr<const TableSnapshot>> Read(const std::string& t) override {
    ++tableReads;
    auto read = real_->Read(t);
    if (read.ok()) rowsInTables += static_cast<int64_t>((*read)->rows.size());
    return read;
  }
  Status Scan(const std::string& t, const RowScanVisitor& visit) override {
    return real_->Scan(t, [&](RowId id, std::vector<Value>& row) {
      ++rowsScanned;
      return visit(id, row);
    });
  }
  Result<std::vector<RowId>> RowIds(const std::string& t) override { return real_->RowIds(t); }
  Result<std::vector<Value>> ReadRow(const std::string& t, RowId id) override {
    ++rowReads;
    return real_->ReadRow(t, id);
  }
  Result<FileStamp> Stamp() override { return real_->Stamp(); }
  Result<uint32_t> RowCount(const std::string& t) override { return real_->RowCount(t); }
  Result<std::optional<std::vector<RowId>>> FindRows(const std::string& t,
                                                     const std::string& column,
                                                     const Value& v) override {
    return real_->FindRows(t, column, v);
  }
  Result<std::unique_ptr<Transaction>> Begin() override { return real_->Begin(); }

 protected:
  Database& real() { return *real_; }

 private:
  std::shared_ptr<Database> real_;
};

}  // namespace jet::testing
