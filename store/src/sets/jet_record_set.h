// The record set over the engine: the rows of one record source, in the order a
// SnapshotView worked out, with a current record and the rows this set itself saved.
// Saves go to the engine at once (or into the TransactionScope that named it); the set shows
// them until the data source re-opens, without re-reading the table. A set may open before
// its rows are read (set_rows.h): it counts what the table stores and loads them when a row
// is first read, searched or changed; a set over a big table in storage order then holds
// the table's row ids and reads by id only the rows asked for.
//
// What the set's rows (its window) are, over its life:
//
//   opened on a current view ───────────────────────────────► the table's shared view
//   opened knowing the row count ── first read, find, change ─┬► the table's shared view
//                                                             └► rows by id (big table,
//                                                                storage order)
//   opened filtered (one item's movements) ─────────────────► a view of its own rows
//   opened on a table the file lacks that a save adds ──────► an empty view of its own; its
//                                                             first save adds the table
//   opened on a file that cannot be read, or no table ──────► none, refusing saves (whyNot_)
//   any of them, when a later read of the file fails ───────► none, refusing saves
//
// Row indexes: an index below viewRows_ is row `index` of the window (view_ or byId_), shown
// with this set's saved values when changed_ holds it; an index from viewRows_ on is
// added_[index - viewRows_]. Rows are added only once the window is read (AddNew reads it
// first), so viewRows_ never moves under an added row. order_ lists the indexes in the set's
// order. Debug builds assert this wherever an index is turned into a row.
#pragma once

#include <algorithm>
#include <cassert>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jet/database.h"
#include "set_rows.h"
#include "snapshot_view.h"
#include "table_cache_parts.h"
#include "store/record_set.h"
#include "store/store_error.h"

namespace store {

// What a data source hears from the set it has open.
class RecordSetObserver {
 public:
  virtual ~RecordSetObserver() = default;
  virtual void Repositioned() = 0;
  // Each insert and remove comes as a pair around the change of the set's rows.
  virtual void RowAboutToBeInserted(int row) = 0;
  virtual void RowInserted(int row) = 0;
  virtual void RowAboutToBeRemoved(int row) = 0;
  virtual void RowChanged(int row) = 0;
  virtual void RowRemoved(int row) = 0;
  // The set's rows, once read, are not the count it opened with (another program wrote
  // before they were read): lists should start over.
  virtual void CountChanged() = 0;
  // Reading the set's rows failed (the file was damaged since it opened): it is now empty.
  virtual void ReadFailed(const jet::Status& why) = 0;
  // A save was refused because another file now stands under the name (a compact's copy):
  // the set's row ids are not that file's, so it must be read again.
  virtual void FileReplaced() = 0;
};

class JetRecordSet final : public RecordSet, public std::enable_shared_from_this<JetRecordSet> {
 public:
  JetRecordSet(std::shared_ptr<TableCache::Parts> cache, std::shared_ptr<jet::Database> db,
               std::string table, std::shared_ptr<SnapshotView> view,
               std::shared_ptr<const RowOrder> order);
  // A set whose rows are read when first needed; until then it has `count` rows.
  JetRecordSet(std::shared_ptr<TableCache::Parts> cache, std::shared_ptr<jet::Database> db,
               std::string table, std::vector<jet::Column> columns, int count,
               SetRowsLoader loader);
  // A set with no rows that refuses every change with `whyNot` (a file that could not be
  // opened, a record source naming no table).
  explicit JetRecordSet(QString whyNot);

  void SetObserver(RecordSetObserver* observer) { observer_ = observer; }
  // The set shows a table the file lacks (none of its rows yet): a save adds `schema`'s table
  // in its own transaction first, when the file still lacks it then, so the table and its
  // first row are stored together or not at all.
  void AddTableOnFirstSave(jet::TableSchema schema) { addsTable_ = std::move(schema); }
  // What a TransactionScope naming this set opens its transaction through: the cache and
  // the handle whose row ids the set holds (both null for a set that refuses changes), and
  // why it refuses them.
  const std::shared_ptr<TableCache::Parts>& cache() const { return cache_; }
  const std::shared_ptr<jet::Database>& database() const { return db_; }
  const QString& whyNot() const { return whyNot_; }

  void AddNew() override;
  void Edit() override;
  void Update() override;
  void CancelUpdate() override;
  void Delete() override;
  void MoveFirst() override;
  void MoveLast() override;
  void MoveNext() override;
  void MovePrevious() override;
  void FindFirst(const Criterion& criterion) override;
  int FindRow(const Criterion& criterion) override;
  bool NoMatch() const override { return noMatch_; }
  int RecordCount() const override { return loader_ ? count_ : static_cast<int>(order_->size()); }
  bool AtBOF() const override { return RecordCount() == 0 || pos_ < 0; }
  bool AtEOF() const override { return RecordCount() == 0 || pos_ >= RecordCount(); }
  int AbsolutePosition() const override;
  void SetAbsolutePosition(int row) override;
  QVariant Field(int ordinal) override;
  QVariant Field(const QString& name) override;
  void SetField(int ordinal, const QVariant& value) override;
  void SetField(const QString& name, const QVariant& value) override;
  void AddToField(int ordinal, double amount) override;
  int FieldCount() const override;
  QString FieldName(int ordinal) const override;
  int FieldOrdinal(const QString& name) const override;
  QVariant ValueAt(int row, int ordinal) override;
  QString TextAt(int row, int ordinal) override;
  bool ShowsSameRowsAs(const RecordSet& other) const override;

 private:
  struct Pending {
    bool adding = false;
    uint32_t index = 0;  // the row being edited
    std::vector<jet::Value> values;
    std::vector<jet::Value> read;     // the edited row as this set read it
    std::map<int, double> additions;  // AddToField amounts, applied to the stored row
  };
  struct Added {
    jet::RowId id;
    std::vector<jet::Value> values;
  };

  const std::vector<jet::Column>& Columns() const;
  // Reads the set's rows (or, by id, their ids) if not read yet.
  void Load();
  // The file could not be read: the set becomes empty and refuses saves.
  void BecomeUnreadable(const jet::Status& why);
  int CheckedOrdinal(const QString& name) const;
  void CheckOrdinal(int ordinal) const;
  // The row-index invariant above.
  void AssertIndex(uint32_t index) const {
    assert(added_.empty() || !loader_);
    assert(index < viewRows_ + added_.size());
    (void)index;
  }
  // The row index (into the snapshot, or past it for added rows) of the current record.
  uint32_t CurrentIndex();
  const std::vector<jet::Value>& RowValues(uint32_t index);
  bool IsPlainSnapshotRow(uint32_t index) const;
  jet::RowId RowIdOf(uint32_t index) const;
  bool Matches(uint32_t index, int column, const Criterion& c, const QString& folded);
  std::vector<uint32_t>& MutableOrder();
  int PositionOf(uint32_t index) const;
  void GoTo(int pos);
  void RequireChangeable() const;

  // What one change of a row did inside a transaction, and then what its save did.
  enum class Outcome { kSaved, kChangedElsewhere, kFailed };
  struct RowWrite {
    Outcome outcome = Outcome::kSaved;
    CommittedRow row;  // kSaved: the row as the transaction stored it
    jet::Status why;   // kFailed: the engine's reason
  };
  struct SaveResult {
    Outcome outcome = Outcome::kSaved;
    CommittedRow row;                 // kSaved: the row as stored
    std::optional<StoreError> error;  // kFailed: what the screen shows
  };
  enum class Change { kSave, kDelete };  // how a failure is worded
  using RowWriter = std::function<RowWrite(jet::Transaction&)>;
  // Runs `write` in the scope this set joined (TransactionScope), or in a transaction of its
  // own that it commits. A scope open on the set's file that did not name the set refuses
  // it; so does one on another handle of the file's name (a file put under the name since
  // the set read its rows), and that scope then commits nothing. `undo` restores this set's
  // rows if the scope is rolled back later.
  SaveResult Save(Change change, const RowWriter& write, std::function<void()> undo);
  SaveResult Failed(Change change, const jet::Status& why);
  // The StoreError of a save that did not save.
  static StoreError Refusal(const SaveResult& result);
  // The pending edit written over the row as stored now (read under the file's lock):
  // the columns the edit changed, and the added amounts on the stored totals. False when
  // a column the edit changed was changed elsewhere since this set read the row.
  bool MergeIntoStored(std::vector<jet::Value>& stored) const;
  void AddNewRow();
  // Adds addsTable_'s table inside `t` when the file lacks it.
  jet::Status AddTableIfMissing(jet::Transaction& t) const;
  void UpdateEditedRow();
  void InsertAt(int pos, uint32_t index);
  void RemoveAt(int pos);
  void UndoInsert(uint32_t index);
  void UndoChange(uint32_t index, std::optional<std::vector<jet::Value>> before);
  void UndoDelete(uint32_t index, int pos);

  std::shared_ptr<TableCache::Parts> cache_;  // its open transactions and views
  std::shared_ptr<jet::Database> db_;
  std::string table_;
  std::vector<jet::Column> columns_;  // until the view is read
  // Set until the rows are read; the view (or byId_), orders and count below change then.
  SetRowsLoader loader_;
  int count_ = 0;  // the rows the table stored when the set opened
  std::shared_ptr<SnapshotView> view_;
  std::shared_ptr<RowsById> byId_;  // instead of view_: rows read by id as asked
  uint32_t viewRows_ = 0;           // the rows read (or ids listed); this set's added rows follow
  std::shared_ptr<const RowOrder> baseOrder_;           // as read
  std::shared_ptr<const std::vector<uint32_t>> order_;  // baseOrder_'s, or ownOrder_
  std::shared_ptr<std::vector<uint32_t>> ownOrder_;     // order_ once this set changed it
  std::map<uint32_t, std::vector<jet::Value>> changed_;
  std::vector<Added> added_;
  int pos_ = -1;  // -1 before the first record, RecordCount() after the last
  bool currentDeleted_ = false;
  bool noMatch_ = false;
  std::optional<Pending> pending_;
  QString whyNot_;
  std::optional<jet::TableSchema> addsTable_;
  RecordSetObserver* observer_ = nullptr;
};

}  // namespace store
