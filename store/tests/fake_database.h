// A database that passes everything to a real one but can be told to refuse the next
// commit or change, for the failure paths of saves and transactions. It counts what is read
// through it: whole tables, rows visited by scans and rows read by id.
#pragma once

#include <memory>

#include "jet/database.h"

namespace store::testing {

class FailingDatabase : public jet::Database {
 public:
  explicit FailingDatabase(std::shared_ptr<jet::Database> real) : real_(std::move(real)) {}

  bool failCommit = false;  // every Commit fails (after the changes were accepted)
  bool failChange = false;  // every Insert/Update/Delete fails
  int tableReads = 0;
  int64_t rowsScanned = 0;
  int rowReads = 0;
  void ResetCounts() { tableReads = rowReads = 0, rowsScanned = 0; }

  const std::string& path() const override { return real_->path(); }
  jet::Result<std::vector<std::string>> TableNames() override { return real_->TableNames(); }
  jet::Result<jet::TableSchema> Schema(const std::string& t) override { return real_->Schema(t); }
  jet::Result<std::shared_ptr<const jet::TableSnapshot>> Read(const std::string& t) override {
    ++tableReads;
    return real_->Read(t);
  }
  jet::Status Scan(const std::string& t, const jet::RowScanVisitor& visit) override {
    return real_->Scan(t, [&](jet::RowId id, std::vector<jet::Value>& row) {
      ++rowsScanned;
      return visit(id, row);
    });
  }
  jet::Result<std::vector<jet::RowId>> RowIds(const std::string& t) override {
    return real_->RowIds(t);
  }
  jet::Result<std::vector<jet::Value>> ReadRow(const std::string& t, jet::RowId id) override {
    ++rowReads;
    return real_->ReadRow(t, id);
  }
  jet::Result<jet::FileStamp> Stamp() override { return real_->Stamp(); }
  jet::Result<uint32_t> RowCount(const std::string& t) override { return real_->RowCount(t); }
  jet::Result<std::optional<std::vector<jet::RowId>>> FindRows(const std::string& t,
                                                               const std::string& column,
                                                               const jet::Value& v) override {
    return real_->FindRows(t, column, v);
  }
  jet::Result<std::unique_ptr<jet::Transaction>> Begin() override;

 private:
  std::shared_ptr<jet::Database> real_;
};

}  // namespace store::testing
