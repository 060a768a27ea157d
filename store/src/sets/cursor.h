// The current record of a record set: a position in the set's order, whether the record
// there was just deleted, and whether the last FindFirst found nothing. It holds no count:
// the set passes its RecordCount, which its rows and its own edits decide. A move that
// cannot be made throws StoreError and moves nothing.
//
//   opened ──┬─ rows ─────► on the first record (0)
//            └─ no rows ──► before the first and after the last at once
//   on a record ── Delete ──► deleted: no current record; the position names the record
//                             that followed, where MoveNext lands (MovePrevious: before it)
//   any ── a move, SetAbsolutePosition, a FindFirst that matched ──► on that record
//   any ── a row put back or taken out before it (a rollback) ──► on the same record
#pragma once

#include <algorithm>

#include "messages.h"
#include "store/store_error.h"

namespace store {

class Cursor {
 public:
  explicit Cursor(int count) : pos_(count > 0 ? 0 : -1) {}

  int pos() const { return pos_; }
  bool deleted() const { return deleted_; }
  bool noMatch() const { return noMatch_; }
  void setNoMatch(bool noMatch) { noMatch_ = noMatch; }

  bool AtBOF(int count) const { return count == 0 || pos_ < 0; }
  bool AtEOF(int count) const { return count == 0 || pos_ >= count; }
  int AbsolutePosition(int count) const {
    return (deleted_ || AtBOF(count) || AtEOF(count)) ? -1 : pos_;
  }
  // The position of the current record; throws when there is none.
  int Current(int count) const {
    if (deleted_) throw StoreError(msg::RecordDeleted());
    if (AtBOF(count) || AtEOF(count)) throw StoreError(msg::NoCurrentRecord());
    return pos_;
  }

  // Where each move goes.
  int First(int count) const { return At(0, count); }
  int Last(int count) const { return At(count - 1, count); }
  int Next(int count) const {
    RequireRows(count);
    if (deleted_) return std::min(pos_, count);  // already names the record that followed
    if (AtEOF(count)) throw StoreError(msg::NoCurrentRecord());
    return pos_ + 1;
  }
  int Previous(int count) const {
    RequireRows(count);
    if (deleted_) return std::max(pos_ - 1, -1);
    if (AtBOF(count)) throw StoreError(msg::NoCurrentRecord());
    return pos_ - 1;
  }
  int At(int row, int count) const {
    if (row < 0 || row >= count) throw StoreError(msg::NoCurrentRecord());
    return row;
  }

  void MoveTo(int pos) {
    pos_ = pos;
    deleted_ = false;
  }
  void MarkDeleted() { deleted_ = true; }
  // A row taken out of the set's order at `pos` (an added row rolled back).
  void RowTakenOut(int pos) {
    if (pos_ > pos) --pos_;
  }
  // A row put back into the set's order at `pos` (a delete rolled back): the deleted
  // current record comes back as the current one.
  void RowPutBack(int pos) {
    if (deleted_ && pos_ == pos) {
      deleted_ = false;
    } else if (pos_ >= pos) {
      ++pos_;
    }
  }

 private:
  static void RequireRows(int count) {
    if (count == 0) throw StoreError(msg::NoCurrentRecord());
  }

  int pos_;  // -1 before the first record, the count after the last
  bool deleted_ = false;
  bool noMatch_ = false;
};

}  // namespace store
