/*
 * Hands out transactions that wrap a real one and keep looking at two switches on the database
 * that began them. Reads go straight to the wrapped transaction; changes and the commit check
 * their switch on each call, so a failure can be turned on or off while a transaction is open. A
 * refused change never reaches the wrapped transaction, whereas a refused commit rolls it back.
 */
#include "fake_database.h"

namespace store::testing {
namespace {

// Owns the real transaction but only refers to the database, which must outlive it.
class FailingTransaction : public jet::Transaction {
 public:
  FailingTransaction(FailingDatabase& db, std::unique_ptr<jet::Transaction> real)
      : db_(db), real_(std::move(real)) {}

  jet::Result<std::shared_ptr<const jet::TableSnapshot>> Read(const std::string& t) override {
    return real_->Read(t);
  }
  jet::Result<std::vector<jet::Value>> ReadRow(const std::string& t, jet::RowId id) override {
    return real_->ReadRow(t, id);
  }
  jet::Status Scan(const std::string& t, const jet::RowScanVisitor& visit) override {
    return real_->Scan(t, visit);
  }
  jet::Result<std::vector<jet::RowId>> RowIds(const std::string& t) override {
    return real_->RowIds(t);
  }
  jet::Result<jet::TableSchema> Schema(const std::string& t) override { return real_->Schema(t); }
  jet::Result<std::optional<std::vector<jet::RowId>>> FindRows(const std::string& t,
                                                               const std::string& column,
                                                               const jet::Value& v) override {
    return real_->FindRows(t, column, v);
  }
  jet::Result<jet::RowId> Insert(const std::string& t, const std::vector<jet::Value>& r) override {
    // Returns before the real insert, so earlier changes stay pending. The switch isn't cleared
    // here: changes keep failing until the test resets it.
    if (db_.failChange) return jet::Status::IoError("disk full");
    return real_->Insert(t, r);
  }
  jet::Status Update(const std::string& t, jet::RowId id,
                     const std::vector<jet::Value>& r) override {
    if (db_.failChange) return jet::Status::IoError("disk full");
    return real_->Update(t, id, r);
  }
  jet::Status Delete(const std::string& t, jet::RowId id) override {
    if (db_.failChange) return jet::Status::IoError("disk full");
    return real_->Delete(t, id);
  }
  jet::Status CreateTable(const jet::TableSchema& t) override {
    // Creating a table counts as a change too and obeys the same switch.
    if (db_.failChange) return jet::Status::IoError("disk full");
    return real_->CreateTable(t);
  }
  jet::Status Commit() override {
    if (db_.failCommit) {
      // Drops the changes accepted so far before reporting the failure, so none of them reaches
      // the file.
      real_->Rollback();
      return jet::Status::IoError("sync failed");
    }
    return real_->Commit();
  }
  void Rollback() override { real_->Rollback(); }
  std::optional<jet::CommitStamps> Stamps() const override { return real_->Stamps(); }

 private:
  FailingDatabase& db_;
  std::unique_ptr<jet::Transaction> real_;
};

}  // namespace

jet::Result<std::unique_ptr<jet::Transaction>> FailingDatabase::Begin() {
  auto t = real().Begin();
  // A failure to begin is passed on as it is, with no wrapper made.
  if (!t.ok()) return t.status();
  return std::unique_ptr<jet::Transaction>(
      std::make_unique<FailingTransaction>(*this, std::move(*t)));
}

}  // namespace store::testing
