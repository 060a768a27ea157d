// The record set over the engine: the rows of one record source, in the order a
// SnapshotView worked out, with a current record and the rows this set itself saved.
// Saves go to the engine at once (or into the TransactionScope that named it); the set shows
// them until the data source re-opens, without re-reading the table. A set may open before
// its rows are read (set_rows.h): it counts what the table stores and loads them when a row
// is first read, searched or changed; a set over a big table in storage order then holds
// the table's row ids and reads by id only the rows asked for.
//
// The set composes three parts, each with one job (their headers draw their lifecycles):
// a RowWindow (the rows as read, and where they come from: a shared view, rows read by id,
// a filtered set's own view, or none with the reason), its OwnEdits (the pending edit, the
// rows it saved, its order once changed) and a Cursor (the current record, BOF/EOF, no
// match). SaveRow takes a change to the file; a rollback of the scope it went into calls
// the set back to take it out of its OwnEdits, keeping the Cursor on its record. A row index is a
// window row below the window's rows() and an added row from there on (own_edits.h); debug builds
// assert it wherever an index is turned into a row.
// A set on a table the file lacks that a save adds opens on an empty view of its own; its
// first save adds the table in the same transaction.
#pragma once

#include <cassert>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cursor.h"
#include "jet/database.h"
#include "own_edits.h"
#include "row_window.h"
#include "save_row.h"
#include "set_rows.h"
#include "snapshot_view.h"
#include "table_cache_parts.h"
#include "store/record_set.h"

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
  QString whyNot() const { return window_.whyNot(); }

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
  bool NoMatch() const override { return cursor_.noMatch(); }
  int RecordCount() const override {
    return edits_.order() ? static_cast<int>(edits_.order()->size()) : window_.count();
  }
  bool AtBOF() const override { return cursor_.AtBOF(RecordCount()); }
  bool AtEOF() const override { return cursor_.AtEOF(RecordCount()); }
  int AbsolutePosition() const override { return cursor_.AbsolutePosition(RecordCount()); }
  void SetAbsolutePosition(int row) override;
  QVariant Field(int ordinal) override;
  QVariant Field(const QString& name) override;
  void SetField(int ordinal, const QVariant& value) override;
  void SetField(const QString& name, const QVariant& value) override;
  void AddToField(int ordinal, double amount) override;
  void RereadCurrent() override;
  bool TableHolds(const QString& column, const QVariant& value) override;
  int FieldCount() const override;
  QString FieldName(int ordinal) const override;
  int FieldOrdinal(const QString& name) const override;
  QVariant ValueAt(int row, int ordinal) override;
  QString TextAt(int row, int ordinal) override;
  bool ShowsSameRowsAs(const RecordSet& other) const override;

 private:
  // The set's order: its own once it added or deleted a row, else the window's.
  const std::vector<uint32_t>& Order() const {
    return edits_.order() ? *edits_.order() : window_.order();
  }
  // Reads the window's rows (or, by id, their ids) if not read yet.
  void Load();
  // The file could not be read: the set becomes empty and refuses saves.
  void BecomeUnreadable(const jet::Status& why);
  int CheckedOrdinal(const QString& name) const;
  void CheckOrdinal(int ordinal) const;
  // The row-index invariant (own_edits.h).
  void AssertIndex(uint32_t index) const {
    assert(!edits_.anyAdded() || !window_.unread());
    assert(edits_.Holds(index, window_.rows()));
    (void)index;
  }
  // The row index of the current record.
  uint32_t CurrentIndex();
  const std::vector<jet::Value>& RowValues(uint32_t index);
  // A row of the window's view as read, whose texts the view holds ready.
  bool IsPlainViewRow(uint32_t index) const;
  jet::RowId RowIdOf(uint32_t index) const;
  bool Matches(uint32_t index, int column, const Criterion& c, const QString& folded);
  int PositionOf(uint32_t index) const;
  void GoTo(int pos);
  void RequireChangeable() const;
  // Saves through SaveRow; throws its refusal.
  CommittedRow Save(Change change, const RowWriter& write, std::function<void()> undo);
  // The transaction of the scope that names this set (JoinedScope).
  jet::Transaction* JoinedTransaction();
  void AddNewRow();
  // Adds addsTable_'s table inside `t` when the file lacks it.
  jet::Status AddTableIfMissing(jet::Transaction& t) const;
  void UpdateEditedRow();
  void InsertAt(int pos, uint32_t index);
  void RemoveAt(int pos);
  // After a rollback of the scope a save went into; nothing once the window is none.
  void UndoInsert(uint32_t index);
  void UndoChange(uint32_t index, std::optional<std::vector<jet::Value>> before);
  void UndoDelete(uint32_t index, int pos);

  std::shared_ptr<TableCache::Parts> cache_;  // its open transactions and views
  std::shared_ptr<jet::Database> db_;
  std::string table_;
  RowWindow window_;
  OwnEdits edits_;
  Cursor cursor_;
  std::optional<jet::TableSchema> addsTable_;  // a table the file lacks, added by the first save
  RecordSetObserver* observer_ = nullptr;
};

}  // namespace store
