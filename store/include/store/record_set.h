// An open record set: the rows of one record source in its order, with a current record.
// Held by shared_ptr; a reference taken before a Refresh stays readable afterwards.
// Failing operations throw StoreError (moves on an empty set, reading a field with no
// current record, a failed Update or Delete). Reading a row, a field or a find may read the
// file (a set reads its rows when first asked for one), so those are not const. An Edit's Update
// writes the row as it is stored at that moment with the edit's changed columns over it; it is
// refused when another program changed one of those columns since the set read the row. FindFirst
// on an empty set is no failure: it sets NoMatch. Rows added through the set show at its end until
// the next Refresh.
#pragma once

#include <QString>
#include <QVariant>
#include <memory>

#include "store/criterion.h"
#include "store/store_error.h"

namespace store {

class RecordSet {
 public:
  virtual ~RecordSet() = default;

  virtual void AddNew() = 0;
  virtual void Edit() = 0;          // throws when there is no current record
  virtual void Update() = 0;        // stores the pending record or change; throws on failure
  virtual void CancelUpdate() = 0;  // drops a pending AddNew/Edit; harmless when none
  virtual void Delete() = 0;        // deletes the current record

  virtual void MoveFirst() = 0;
  virtual void MoveLast() = 0;
  virtual void MoveNext() = 0;
  virtual void MovePrevious() = 0;
  virtual void FindFirst(const Criterion& criterion) = 0;
  // Position of the first row satisfying `criterion` in the set's order, -1 when none;
  // moves nothing and leaves NoMatch alone.
  virtual int FindRow(const Criterion& criterion) = 0;
  virtual bool NoMatch() const = 0;

  virtual int RecordCount() const = 0;
  // Before the first record, or no record at all.
  virtual bool AtBOF() const = 0;
  // After the last record, or no record at all.
  virtual bool AtEOF() const = 0;
  // Position of the current record in the set's order (0-based), -1 when none.
  virtual int AbsolutePosition() const = 0;
  virtual void SetAbsolutePosition(int row) = 0;

  // The current record's value (or the pending one's during AddNew/Edit). A column with
  // no value gives a null QVariant; text gives QString, numbers double/int, dates QDateTime.
  virtual QVariant Field(int ordinal) = 0;
  virtual QVariant Field(const QString& name) = 0;
  // Assigns during AddNew/Edit. A QString is converted to the column's type with the
  // Turkish number format ("1.234,5"); "" is a zero-length text in a Text column and no
  // value in a number or date column; a text that does not convert throws.
  virtual void SetField(int ordinal, const QVariant& value) = 0;
  virtual void SetField(const QString& name, const QVariant& value) = 0;
  // During AddNew/Edit: adds `amount` to a number column. An Edit's Update adds it to the
  // value stored at that moment (read under the file's lock), not to the value this set
  // read, so a running total counts every program's changes. No value counts as 0.
  virtual void AddToField(int ordinal, double amount) = 0;
  // Reads the current record again as the file stores it now, and shows it so from then
  // on (a later Edit starts from it). Inside a TransactionScope that names the set the row
  // is read under the scope's exclusive lock, so it stays so until Commit: a value computed
  // from it and saved in the scope overwrites no other program's change. Throws when the
  // row is gone (another program deleted it), cannot be read, or an AddNew/Edit is pending.
  virtual void RereadCurrent() = 0;
  // Whether any row of the set's table as the file stores it now (the scope's changes
  // included, under its lock when a scope names the set), not only a row of this set, holds
  // `value` in `column`.
  virtual bool TableHolds(const QString& column, const QVariant& value) = 0;
  virtual int FieldCount() const = 0;
  virtual QString FieldName(int ordinal) const = 0;
  // Ordinal of a column by name, letter case ignored as the database does; -1 when none.
  virtual int FieldOrdinal(const QString& name) const = 0;

  // Any row of the set by its position in the set's order, without moving the current
  // record (lists and grids draw from these). Throws for a position or column out of range.
  virtual QVariant ValueAt(int row, int ordinal) = 0;
  // The same as a box shows it (store::ValueText): "" for no value.
  virtual QString TextAt(int row, int ordinal) = 0;
  // True when `other` is known to show the very rows of this set, in the same order, with
  // the same values (a set opened again on an unchanged file and record source); false
  // when that cannot be told cheaply. Lists use it to keep their layout.
  virtual bool ShowsSameRowsAs(const RecordSet& other) const = 0;
};

}  // namespace store
