/*
 * Answers a record set's questions about its rows by testing which alternative state_ holds. Read
 * swaps the Unread state for a view with an order, a list of row ids, or nothing, and the
 * accessors then branch on the result. Row and Id take a row index, while Find gives a position in
 * order(), so a found position must go through order() before it reaches Row.
 */
#include "row_window.h"

#include <cassert>
#include <string_view>

namespace store {

namespace {
// Shared empties for the accessors that return references, so a state with no columns or order
// still has something that outlives the call.
const std::vector<jet::Column> kNoColumns;
const std::vector<uint32_t> kNoRows;
}  // namespace

// `view` is copied into OnView, not moved, because the last initializer still reads rowCount()
// from it. That count is taken once and bounds the row indexes from then on.
RowWindow::RowWindow(std::shared_ptr<SnapshotView> view, std::shared_ptr<const RowOrder> order)
    : state_(OnView{view, std::move(order), static_cast<uint32_t>(view->rowCount())}) {}

RowWindow::RowWindow(std::vector<jet::Column> columns, int count, SetRowsLoader loader)
    : state_(Unread{std::move(columns), count, std::move(loader)}) {}

RowWindow::RowWindow(QString whyNot) : state_(None{std::move(whyNot)}) {}

// Must be called only while Unread. Whichever way it ends, the Unread state and its loader are
// destroyed, so a failed read cannot be retried on this window.
jet::Status RowWindow::Read() {
  auto* unread = std::get_if<Unread>(&state_);
  assert(unread);
  auto read = unread->loader();
  if (!read.ok()) {
    state_ = None{};
    return read.status();
  }
  if (read->view) {
    state_ =
        OnView{read->view, std::move(read->order), static_cast<uint32_t>(read->view->rowCount())};
  } else {
    // The ById value is built in full before the assignment destroys Unread, so its columns can be
    // moved out here. `unread` dangles afterwards.
    state_ = ById{std::move(unread->columns), std::move(read->byId), std::move(read->order)};
  }
  return jet::Status::Ok();
}

QString RowWindow::whyNot() const {
  const auto* none = std::get_if<None>(&state_);
  return none ? none->whyNot : QString();
}

const std::vector<jet::Column>& RowWindow::columns() const {
  if (const auto* on = std::get_if<OnView>(&state_)) return on->view->columns();
  if (const auto* unread = std::get_if<Unread>(&state_)) return unread->columns;
  if (const auto* byId = std::get_if<ById>(&state_)) return byId->columns;
  return kNoColumns;
}

// Once read, this is the length of the order and not rows(), as an order made with a filter lists
// fewer positions than its view has rows.
int RowWindow::count() const {
  if (const auto* unread = std::get_if<Unread>(&state_)) return unread->count;
  return static_cast<int>(order().size());
}

uint32_t RowWindow::rows() const {
  if (const auto* on = std::get_if<OnView>(&state_)) return on->rows;
  if (const auto* byId = std::get_if<ById>(&state_)) return byId->rows->size();
  return 0;
}

const RowOrder* RowWindow::orderIdentity() const {
  if (const auto* on = std::get_if<OnView>(&state_)) return on->order.get();
  if (const auto* byId = std::get_if<ById>(&state_)) return byId->order.get();
  return nullptr;
}

// Empty while Unread even if count() is positive, so the rows must be read before positions are
// walked.
const std::vector<uint32_t>& RowWindow::order() const {
  const RowOrder* order = orderIdentity();
  return order ? order->rows : kNoRows;
}

SnapshotView* RowWindow::view() {
  const auto* on = std::get_if<OnView>(&state_);
  return on ? on->view.get() : nullptr;
}

// Unread and None have rows() of 0, so no index passes the assertion there and std::get finds
// OnView.
jet::Result<const std::vector<jet::Value>*> RowWindow::Row(uint32_t index) {
  assert(index < rows());
  if (auto* byId = std::get_if<ById>(&state_)) return byId->rows->Row(index);
  return &std::get<OnView>(state_).view->Row(index);
}

jet::RowId RowWindow::Id(uint32_t index) const {
  assert(index < rows());
  if (const auto* byId = std::get_if<ById>(&state_)) return byId->rows->Id(index);
  return std::get<OnView>(state_).view->Id(index);
}

bool RowWindow::TakeGone() {
  auto* byId = std::get_if<ById>(&state_);
  return byId && byId->rows->TakeGone();
}

std::optional<int> RowWindow::Find(int column, const Criterion& criterion, const QString& folded) {
  const auto* on = std::get_if<OnView>(&state_);
  if (!on) return std::nullopt;
  SnapshotView& view = *on->view;
  const bool begins = criterion.op == Criterion::Op::kBeginsWith;
  if (begins) {
    const std::u16string_view key(reinterpret_cast<const char16_t*>(folded.utf16()),
                                  static_cast<size_t>(folded.size()));
    // An empty optional means the view cannot answer by search and the scan must run; a -1 is
    // already the final answer.
    if (const std::optional<int> row = view.FindBeginning(*on->order, column, key)) return *row;
  }
  // Else scan the table's texts in storage order (one block, no pointer per row) and keep
  // the match that comes first in the set's order.
  const auto& nulls = view.Nulls(column);
  // Begins-with compares folded text with folded text; any other operator is tested as exact
  // equality on the unfolded texts.
  const FlatTexts& texts = begins ? view.FlatFolded(column) : view.FlatText(column);
  const QStringView wanted = begins ? QStringView(folded) : QStringView(criterion.text);
  const auto matches = [&](uint32_t i) {
    // The null test comes first so that a row with no value does not match an empty prefix, which
    // every text begins with.
    return !nulls[i] && (begins ? texts.BeginsWith(i, wanted) : texts.Equals(i, wanted));
  };
  const auto& order = on->order->rows;
  const auto& rank = on->order->rank;
  if (rank.empty()) {  // a filtered set: its own rows, in its order
    for (size_t p = 0; p < order.size(); ++p) {
      if (matches(order[p])) return static_cast<int>(p);
    }
    return -1;
  }
  // Order rows {2, 0, 1} have rank {1, 2, 0}. If rows 0 and 2 match, best falls to 1 and then to
  // 0, the earliest position. Testing the rank first spares the text comparison for rows that
  // could not improve the result.
  uint32_t best = RowOrder::kNotInSet;
  for (uint32_t i = 0; i < rank.size(); ++i) {
    if (rank[i] < best && matches(i)) best = rank[i];
  }
  return best == RowOrder::kNotInSet ? -1 : static_cast<int>(best);
}

}  // namespace store
