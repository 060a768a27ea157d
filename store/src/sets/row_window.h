// The rows a record set shows before its own changes, and where they come from. The
// window is in one of four states, held in one variable:
//
//   Unread  the table's stored row count and how to read the rows (set_rows.h); none read
//   OnView  a SnapshotView's rows in one of its orders: the table's shared view, or a
//           filtered set's view of its own rows (one item's movements)
//   ById    the table's row ids in storage order, each row read by id when asked (RowsById)
//   None    no rows, and why (a file that could not be opened or read, no such table)
//
//   opened on a current view, or filtered ─────────────────────────► OnView
//   opened knowing the row count ─► Unread ── Read() ─┬────────────► OnView (sorted)
//                                                     ├────────────► ById (big table,
//                                                     │                storage order)
//                                                     └─ it fails ─► None
//   opened on a file that cannot be read, or no table ─────────────► None
//   OnView, ById ── a later read of the file fails ────────────────► None
//
// Its rows are indexed 0 .. rows()-1 (the view's row index, or the id's place in the list),
// fixed when they are read: a shared view grows with other sets' saves, which this window
// does not show, and a view only marks a row deleted, so an index never moves.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "jet/database.h"
#include "set_rows.h"
#include "snapshot_view.h"
#include "store/criterion.h"

namespace store {

class RowWindow {
 public:
  // `view`'s rows in `order`.
  RowWindow(std::shared_ptr<SnapshotView> view, std::shared_ptr<const RowOrder> order);
  // `count` rows, as the table stored them, with `columns`, read by `loader` when first needed.
  RowWindow(std::vector<jet::Column> columns, int count, SetRowsLoader loader);
  // No rows, for `whyNot`.
  explicit RowWindow(QString whyNot);

  bool unread() const { return std::holds_alternative<Unread>(state_); }
  bool none() const { return std::holds_alternative<None>(state_); }
  // Unread: reads the rows. When that fails the window is None with no reason yet: the set
  // gives it one (BecomeNone).
  jet::Status Read();
  void BecomeNone(QString whyNot) { state_ = None{std::move(whyNot)}; }
  // None: why the set refuses changes; empty otherwise.
  QString whyNot() const;

  const std::vector<jet::Column>& columns() const;
  // Unread: the count the table stored; otherwise the rows in order.
  int count() const;
  uint32_t rows() const;
  const std::vector<uint32_t>& order() const;
  // What the set's order is, for telling two windows in one order apart; null until read.
  const RowOrder* orderIdentity() const;
  bool onView() const { return std::holds_alternative<OnView>(state_); }
  // OnView: the view, whose texts the quick paths read (and fold on first use); null otherwise.
  SnapshotView* view();

  // Row `index`'s values, valid until the next call. Fails only when the file cannot be read.
  jet::Result<const std::vector<jet::Value>*> Row(uint32_t index);
  jet::RowId Id(uint32_t index) const;
  // ById: true once, after a row another program deleted was read (RowsById::TakeGone).
  bool TakeGone();

  // OnView: the position in order() of the first row of the view meeting the criterion on
  // `column` (`folded`: the criterion's text folded, for begins-with), -1 when none. A
  // begins-with on the column the order sorts is a binary search where the view vouches for
  // its folded texts' order; else a scan of the column's texts. Other states: nothing.
  std::optional<int> Find(int column, const Criterion& criterion, const QString& folded);

 private:
  struct Unread {
    std::vector<jet::Column> columns;
    int count = 0;
    SetRowsLoader loader;
  };
  struct OnView {
    std::shared_ptr<SnapshotView> view;
    std::shared_ptr<const RowOrder> order;
    uint32_t rows = 0;
  };
  struct ById {
    std::vector<jet::Column> columns;
    std::shared_ptr<RowsById> rows;
    std::shared_ptr<const RowOrder> order;
  };
  struct None {
    QString whyNot;
  };

  std::variant<Unread, OnView, ById, None> state_;
};

}  // namespace store
