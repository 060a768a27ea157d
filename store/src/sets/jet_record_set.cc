#include "jet_record_set.h"

#include "messages.h"
#include "store/value_text.h"
#include "turkish_text.h"
#include "value_convert.h"

namespace store {

JetRecordSet::JetRecordSet(std::shared_ptr<TableCache::Parts> cache,
                           std::shared_ptr<jet::Database> db, std::string table,
                           std::shared_ptr<SnapshotView> view,
                           std::shared_ptr<const RowOrder> order)
    : cache_(std::move(cache)),
      db_(std::move(db)),
      table_(std::move(table)),
      view_(std::move(view)),
      baseOrder_(std::move(order)),
      order_(baseOrder_, &baseOrder_->rows) {
  viewRows_ = static_cast<uint32_t>(view_->rowCount());
  if (!order_->empty()) pos_ = 0;  // a set opens on its first record
}

JetRecordSet::JetRecordSet(std::shared_ptr<TableCache::Parts> cache,
                           std::shared_ptr<jet::Database> db, std::string table,
                           std::vector<jet::Column> columns, int count, SetRowsLoader loader)
    : cache_(std::move(cache)),
      db_(std::move(db)),
      table_(std::move(table)),
      columns_(std::move(columns)),
      loader_(std::move(loader)),
      count_(count),
      order_(std::make_shared<const std::vector<uint32_t>>()) {
  if (count_ > 0) pos_ = 0;
}

JetRecordSet::JetRecordSet(QString whyNot)
    : order_(std::make_shared<const std::vector<uint32_t>>()), whyNot_(std::move(whyNot)) {}

// ---- rows and columns ----

const std::vector<jet::Column>& JetRecordSet::Columns() const {
  return view_ ? view_->columns() : columns_;
}

void JetRecordSet::Load() {
  if (!loader_) return;
  auto read = loader_();
  loader_ = nullptr;
  if (!read.ok()) return BecomeUnreadable(read.status());
  SetRows& rows = *read;
  view_ = std::move(rows.view);
  byId_ = std::move(rows.byId);
  viewRows_ = view_ ? static_cast<uint32_t>(view_->rowCount()) : byId_->size();
  baseOrder_ = std::move(rows.order);
  order_ = std::shared_ptr<const std::vector<uint32_t>>(baseOrder_, &baseOrder_->rows);
  if (static_cast<int>(order_->size()) != count_ && observer_) observer_->CountChanged();
}

void JetRecordSet::BecomeUnreadable(const jet::Status& why) {
  // As a set opened on a file that cannot be read: no rows, and saves refused.
  loader_ = nullptr;
  count_ = 0;
  view_.reset();
  byId_.reset();
  ownOrder_.reset();
  order_ = std::make_shared<const std::vector<uint32_t>>();
  whyNot_ = msg::CannotOpen(QString::fromStdString(db_->path()), why);
  if (observer_) observer_->ReadFailed(why);
}

int JetRecordSet::FieldCount() const { return static_cast<int>(Columns().size()); }

QString JetRecordSet::FieldName(int ordinal) const {
  CheckOrdinal(ordinal);
  return QString::fromStdString(Columns()[ordinal].name);
}

int JetRecordSet::FieldOrdinal(const QString& name) const { return ColumnIndexIn(Columns(), name); }

int JetRecordSet::CheckedOrdinal(const QString& name) const {
  const int ordinal = FieldOrdinal(name);
  if (ordinal < 0) throw StoreError(msg::UnknownColumn(name));
  return ordinal;
}

void JetRecordSet::CheckOrdinal(int ordinal) const {
  if (ordinal < 0 || ordinal >= FieldCount()) throw StoreError(msg::UnknownColumn(ordinal));
}

bool JetRecordSet::IsPlainSnapshotRow(uint32_t index) const {
  return view_ && index < viewRows_ && !changed_.contains(index);
}

const std::vector<jet::Value>& JetRecordSet::RowValues(uint32_t index) {
  AssertIndex(index);
  if (const auto it = changed_.find(index); it != changed_.end()) return it->second;
  if (index >= viewRows_) return added_[index - viewRows_].values;
  if (!byId_) return view_->Row(index);
  auto row = byId_->Row(index);
  if (!row.ok()) {
    BecomeUnreadable(row.status());
    throw StoreError(whyNot_);
  }
  // A row another program deleted since the ids were listed: the lists start over, as
  // when the rows read are not the count the set opened with.
  if (byId_->TakeGone() && observer_) observer_->CountChanged();
  return **row;
}

jet::RowId JetRecordSet::RowIdOf(uint32_t index) const {
  AssertIndex(index);
  if (index >= viewRows_) return added_[index - viewRows_].id;
  return byId_ ? byId_->Id(index) : view_->Id(index);
}

uint32_t JetRecordSet::CurrentIndex() {
  if (currentDeleted_) throw StoreError(msg::RecordDeleted());
  if (AtBOF() || AtEOF()) throw StoreError(msg::NoCurrentRecord());
  Load();
  if (AtEOF()) throw StoreError(msg::NoCurrentRecord());  // the table held fewer rows
  return (*order_)[pos_];
}

int JetRecordSet::PositionOf(uint32_t index) const {
  for (size_t p = 0; p < order_->size(); ++p) {
    if ((*order_)[p] == index) return static_cast<int>(p);
  }
  return -1;
}

std::vector<uint32_t>& JetRecordSet::MutableOrder() {
  if (!ownOrder_) {
    ownOrder_ = std::make_shared<std::vector<uint32_t>>(*order_);
    order_ = ownOrder_;
  }
  return *ownOrder_;
}

QVariant JetRecordSet::Field(int ordinal) {
  CheckOrdinal(ordinal);
  if (pending_) return ToVariant(pending_->values[ordinal]);
  return ToVariant(RowValues(CurrentIndex())[ordinal]);
}

QVariant JetRecordSet::Field(const QString& name) { return Field(CheckedOrdinal(name)); }

QVariant JetRecordSet::ValueAt(int row, int ordinal) {
  CheckOrdinal(ordinal);
  if (row < 0 || row >= RecordCount()) throw StoreError(msg::NoCurrentRecord());
  Load();
  if (row >= RecordCount()) throw StoreError(msg::NoCurrentRecord());
  return ToVariant(RowValues((*order_)[row])[ordinal]);
}

QString JetRecordSet::TextAt(int row, int ordinal) {
  CheckOrdinal(ordinal);
  if (row < 0 || row >= RecordCount()) throw StoreError(msg::NoCurrentRecord());
  Load();
  if (row >= RecordCount()) throw StoreError(msg::NoCurrentRecord());
  const uint32_t index = (*order_)[row];
  if (IsPlainSnapshotRow(index)) return view_->Texts(ordinal)[index];
  return ValueText(ToVariant(RowValues(index)[ordinal]));
}

bool JetRecordSet::ShowsSameRowsAs(const RecordSet& other) const {
  const auto* o = dynamic_cast<const JetRecordSet*>(&other);
  const auto unchanged = [](const JetRecordSet& s) {
    return s.view_ && !s.loader_ && !s.ownOrder_ && s.changed_.empty() && s.added_.empty();
  };
  // One shared order of one view: the rows, their order and their values are the same.
  return o && unchanged(*this) && unchanged(*o) && view_ == o->view_ &&
         order_.get() == o->order_.get();
}

// ---- moving ----

void JetRecordSet::GoTo(int pos) {
  pending_.reset();  // moving away drops an unsaved change, as it always has
  pos_ = pos;
  currentDeleted_ = false;
  if (observer_) observer_->Repositioned();
}

void JetRecordSet::MoveFirst() {
  if (RecordCount() == 0) throw StoreError(msg::NoCurrentRecord());
  GoTo(0);
}

void JetRecordSet::MoveLast() {
  if (RecordCount() == 0) throw StoreError(msg::NoCurrentRecord());
  GoTo(RecordCount() - 1);
}

void JetRecordSet::MoveNext() {
  if (RecordCount() == 0) throw StoreError(msg::NoCurrentRecord());
  // After a delete the position already names the record that followed the deleted one.
  if (currentDeleted_) return GoTo(std::min(pos_, RecordCount()));
  if (AtEOF()) throw StoreError(msg::NoCurrentRecord());
  GoTo(pos_ + 1);
}

void JetRecordSet::MovePrevious() {
  if (RecordCount() == 0) throw StoreError(msg::NoCurrentRecord());
  if (currentDeleted_) return GoTo(std::max(pos_ - 1, -1));
  if (AtBOF()) throw StoreError(msg::NoCurrentRecord());
  GoTo(pos_ - 1);
}

int JetRecordSet::AbsolutePosition() const {
  return (currentDeleted_ || AtBOF() || AtEOF()) ? -1 : pos_;
}

void JetRecordSet::SetAbsolutePosition(int row) {
  if (row < 0 || row >= RecordCount()) throw StoreError(msg::NoCurrentRecord());
  GoTo(row);
}

bool JetRecordSet::Matches(uint32_t index, int column, const Criterion& c, const QString& folded) {
  const bool begins = c.op == Criterion::Op::kBeginsWith;
  if (IsPlainSnapshotRow(index)) {
    // The blocks the quick path reads too: no second copy of the column is made.
    if (view_->Nulls(column)[index]) return false;
    return begins ? view_->FlatFolded(column).BeginsWith(index, folded)
                  : view_->FlatText(column).Equals(index, c.text);
  }
  const jet::Value& v = RowValues(index)[column];
  if (jet::IsNull(v)) return false;
  const QString text = ValueText(ToVariant(v));
  return begins ? BeginsWithFolded(TurkishFold(text), folded) : text == c.text;
}

int JetRecordSet::FindRow(const Criterion& criterion) {
  Load();
  if (RecordCount() == 0) return -1;
  const int column = CheckedOrdinal(criterion.column);
  const bool begins = criterion.op == Criterion::Op::kBeginsWith;
  const QString folded = begins ? TurkishFold(criterion.text) : QString();
  const auto& order = *order_;
  if (view_ && !ownOrder_ && changed_.empty()) {
    // Every row is as read. A begins-with find on the column the set is sorted by is a
    // binary search where the view vouches for the order of its folded texts.
    if (begins) {
      const std::u16string_view key(reinterpret_cast<const char16_t*>(folded.utf16()),
                                    static_cast<size_t>(folded.size()));
      if (const std::optional<int> row = view_->FindBeginning(*baseOrder_, column, key)) {
        return *row;
      }
    }
    // Else scan the table's texts in storage order (one block, no pointer per row) and keep
    // the match that comes first in the set's order.
    const auto& nulls = view_->Nulls(column);
    const FlatTexts& texts = begins ? view_->FlatFolded(column) : view_->FlatText(column);
    const QStringView wanted = begins ? QStringView(folded) : QStringView(criterion.text);
    const auto matches = [&](uint32_t i) {
      return !nulls[i] && (begins ? texts.BeginsWith(i, wanted) : texts.Equals(i, wanted));
    };
    const auto& rank = baseOrder_->rank;
    if (rank.empty()) {  // a filtered set: its own rows, in its order
      for (size_t p = 0; p < order.size(); ++p) {
        if (matches(order[p])) return static_cast<int>(p);
      }
      return -1;
    }
    uint32_t best = RowOrder::kNotInSet;
    for (uint32_t i = 0; i < rank.size(); ++i) {
      if (rank[i] < best && matches(i)) best = rank[i];
    }
    return best == RowOrder::kNotInSet ? -1 : static_cast<int>(best);
  }
  for (size_t p = 0; p < order.size(); ++p) {
    if (Matches(order[p], column, criterion, folded)) return static_cast<int>(p);
  }
  return -1;
}

void JetRecordSet::FindFirst(const Criterion& criterion) {
  // An empty or unopened set finds nothing; the search relies on NoMatch, not an error.
  const int row = FindRow(criterion);
  noMatch_ = row < 0;
  if (row >= 0) GoTo(row);  // a failed find leaves the current record where it was
}

// ---- changing ----

void JetRecordSet::RequireChangeable() const {
  if (!whyNot_.isEmpty()) throw StoreError(whyNot_);
}

void JetRecordSet::AddNew() {
  Load();  // a set changes only once it has read its rows (or their ids): it adds after them
  RequireChangeable();
  pending_ = Pending{true, 0, std::vector<jet::Value>(Columns().size(), jet::Null{}), {}, {}};
}

void JetRecordSet::Edit() {
  // A set reading by id changes the row it read there, reading no other.
  if (!AtBOF() && !AtEOF()) Load();
  RequireChangeable();
  const uint32_t index = CurrentIndex();
  pending_ = Pending{false, index, RowValues(index), RowValues(index), {}};
}

void JetRecordSet::CancelUpdate() { pending_.reset(); }

void JetRecordSet::SetField(int ordinal, const QVariant& value) {
  CheckOrdinal(ordinal);
  if (!pending_) throw StoreError(msg::NotEditing());
  // An edit may keep what the record holds, even a value no box would be allowed to write.
  const jet::Value* stored = pending_->adding ? nullptr : &RowValues(pending_->index)[ordinal];
  pending_->values[ordinal] = ToColumnValue(value, Columns()[ordinal], stored);
  pending_->additions.erase(ordinal);  // a value set replaces what was added before
}

namespace {

double NumberOrZero(const jet::Value& v) { return jet::IsNull(v) ? 0.0 : ToVariant(v).toDouble(); }

bool HoldsNumbers(const jet::Column& c) {
  using T = jet::ColumnType;
  switch (c.type) {
    case T::kByte:
    case T::kInteger:
    case T::kLong:
    case T::kCurrency:
    case T::kSingle:
    case T::kDouble:
    case T::kNumeric:
      return true;
    default:
      return false;
  }
}

}  // namespace

void JetRecordSet::AddToField(int ordinal, double amount) {
  CheckOrdinal(ordinal);
  if (!pending_) throw StoreError(msg::NotEditing());
  const jet::Column& column = Columns()[ordinal];
  if (!HoldsNumbers(column)) {
    throw StoreError(msg::NotANumber(QString::fromStdString(column.name),
                                     ValueText(ToVariant(pending_->values[ordinal]))));
  }
  jet::Value& shown = pending_->values[ordinal];
  shown = ToColumnValue(NumberOrZero(shown) + amount, column);
  pending_->additions[ordinal] += amount;
}

bool JetRecordSet::MergeIntoStored(std::vector<jet::Value>& stored) const {
  const Pending& p = *pending_;
  for (size_t c = 0; c < stored.size(); ++c) {
    const int ordinal = static_cast<int>(c);
    if (const auto added = p.additions.find(ordinal); added != p.additions.end()) {
      stored[c] = ToColumnValue(NumberOrZero(stored[c]) + added->second, Columns()[c]);
    } else if (p.values[c] != p.read[c]) {
      if (stored[c] != p.read[c]) return false;  // both changed it: theirs would be lost
      stored[c] = p.values[c];
    }
  }
  return true;
}

void JetRecordSet::SetField(const QString& name, const QVariant& value) {
  SetField(CheckedOrdinal(name), value);
}

JetRecordSet::SaveResult JetRecordSet::Failed(Change change, const jet::Status& why) {
  if (why.code() == jet::Code::kFileReplaced) {
    // The set's row ids are not that file's: it is read again once this save has unwound.
    if (observer_) observer_->FileReplaced();
    return {
        Outcome::kFailed, {}, StoreError(msg::FileReplaced(QString::fromStdString(db_->path())))};
  }
  return {Outcome::kFailed,
          {},
          StoreError(change == Change::kDelete ? msg::DeleteFailed(why) : msg::SaveFailed(why))};
}

StoreError JetRecordSet::Refusal(const SaveResult& result) {
  if (result.outcome == Outcome::kChangedElsewhere) return StoreError(msg::ChangedElsewhere());
  return *result.error;
}

JetRecordSet::SaveResult JetRecordSet::Save(Change change, const RowWriter& write,
                                            std::function<void()> undo) {
  const auto refused = [&](const RowWrite& w) {
    return w.outcome == Outcome::kChangedElsewhere ? SaveResult{w.outcome, {}, std::nullopt}
                                                   : Failed(change, w.why);
  };
  if (OpenTransaction* other = cache_->transactions.FindOnOtherHandle(db_.get())) {
    other->failed = true;  // its other changes belong with this one: none may commit
    return Failed(change, jet::Status::FileReplaced(db_->path() + " was replaced"));
  }
  if (OpenTransaction* open = cache_->transactions.Find(db_.get())) {
    if (!open->Joins(this)) return {Outcome::kFailed, {}, StoreError(msg::TransactionOpen())};
    if (open->failed) return {Outcome::kFailed, {}, StoreError(msg::TransactionFailed())};
    RowWrite written = write(*open->transaction);
    if (written.outcome != Outcome::kSaved) {
      open->failed = true;
      return refused(written);
    }
    open->undo.push_back(std::move(undo));
    open->rows.push_back(written.row);
    return {Outcome::kSaved, std::move(written.row), std::nullopt};
  }
  auto transaction = db_->Begin();
  if (!transaction.ok()) return Failed(change, transaction.status());
  // Leaving early destroys the transaction, which rolls it back: nothing half-written.
  RowWrite written = write(**transaction);
  if (written.outcome != Outcome::kSaved) return refused(written);
  if (jet::Status s = (*transaction)->Commit(); !s.ok()) return Failed(change, s);
  cache_->ApplyCommit(db_->path(), (*transaction)->Stamps(), {written.row});
  return {Outcome::kSaved, std::move(written.row), std::nullopt};
}

void JetRecordSet::Update() {
  RequireChangeable();
  if (!pending_) throw StoreError(msg::NotEditing());
  if (pending_->adding) {
    AddNewRow();
  } else {
    UpdateEditedRow();
  }
}

jet::Status JetRecordSet::AddTableIfMissing(jet::Transaction& t) const {
  if (!addsTable_) return jet::Status::Ok();
  auto present = t.Schema(table_);
  if (present.ok()) return jet::Status::Ok();  // added since: by our last save, or another program
  if (present.status().code() != jet::Code::kNotFound) return present.status();
  return t.CreateTable(*addsTable_);
}

void JetRecordSet::AddNewRow() {
  std::weak_ptr<JetRecordSet> self = weak_from_this();
  const auto index = static_cast<uint32_t>(viewRows_ + added_.size());
  const auto write = [&](jet::Transaction& t) -> RowWrite {
    if (jet::Status s = AddTableIfMissing(t); !s.ok()) return {Outcome::kFailed, {}, s};
    auto id = t.Insert(table_, pending_->values);
    if (!id.ok()) return {Outcome::kFailed, {}, id.status()};
    auto stored = t.ReadRow(table_, *id);  // as stored, for a later edit's comparison
    if (!stored.ok()) return {Outcome::kFailed, {}, stored.status()};
    return {
        Outcome::kSaved, {table_, CommittedRow::Kind::kInsert, *id, std::move(*stored), {}}, {}};
  };
  const auto undo = [self, index] {
    if (auto s = self.lock()) s->UndoInsert(index);
  };
  SaveResult saved = Save(Change::kSave, write, undo);
  if (saved.outcome != Outcome::kSaved) throw Refusal(saved);
  added_.push_back({saved.row.id, std::move(saved.row.values)});
  pending_.reset();
  InsertAt(RecordCount(), index);  // at the end; the current record stays where it was
}

void JetRecordSet::UpdateEditedRow() {
  std::weak_ptr<JetRecordSet> self = weak_from_this();
  const uint32_t index = pending_->index;
  const jet::RowId id = RowIdOf(index);
  std::optional<std::vector<jet::Value>> before;
  if (const auto it = changed_.find(index); it != changed_.end()) before = it->second;
  const auto write = [&](jet::Transaction& t) -> RowWrite {
    auto stored = t.ReadRow(table_, id);  // takes the lock: the row stays as read
    if (!stored.ok() && stored.status().code() == jet::Code::kNotFound) {
      return {Outcome::kChangedElsewhere, {}, {}};  // deleted by another program
    }
    if (!stored.ok()) return {Outcome::kFailed, {}, stored.status()};
    std::vector<jet::Value> previous = *stored;
    if (!MergeIntoStored(*stored)) return {Outcome::kChangedElsewhere, {}, {}};
    if (jet::Status s = t.Update(table_, id, *stored); !s.ok()) return {Outcome::kFailed, {}, s};
    auto reread = t.ReadRow(table_, id);  // as stored, for the next edit's comparison
    if (!reread.ok()) return {Outcome::kFailed, {}, reread.status()};
    return {Outcome::kSaved,
            {table_, CommittedRow::Kind::kUpdate, id, std::move(*reread), std::move(previous)},
            {}};
  };
  const auto undo = [self, index, before] {
    if (auto s = self.lock()) s->UndoChange(index, before);
  };
  SaveResult saved = Save(Change::kSave, write, undo);
  if (saved.outcome != Outcome::kSaved) throw Refusal(saved);
  changed_[index] = std::move(saved.row.values);
  pending_.reset();
  if (observer_) observer_->RowChanged(PositionOf(index));
}

void JetRecordSet::Delete() {
  if (!AtBOF() && !AtEOF()) Load();
  RequireChangeable();
  const uint32_t index = CurrentIndex();
  pending_.reset();
  const int pos = pos_;
  std::weak_ptr<JetRecordSet> self = weak_from_this();
  const jet::RowId id = RowIdOf(index);
  const auto write = [&](jet::Transaction& t) -> RowWrite {
    // The row as stored, for those who find rows by their values (column_rows.h).
    std::vector<jet::Value> previous;
    if (auto stored = t.ReadRow(table_, id); stored.ok()) previous = std::move(*stored);
    if (jet::Status s = t.Delete(table_, id); !s.ok()) return {Outcome::kFailed, {}, s};
    return {
        Outcome::kSaved, {table_, CommittedRow::Kind::kDelete, id, {}, std::move(previous)}, {}};
  };
  const auto undo = [self, index, pos] {
    if (auto s = self.lock()) s->UndoDelete(index, pos);
  };
  if (SaveResult saved = Save(Change::kDelete, write, undo); saved.outcome != Outcome::kSaved) {
    throw Refusal(saved);
  }
  RemoveAt(pos);
  currentDeleted_ = true;  // no current record until the next move
}

void JetRecordSet::InsertAt(int pos, uint32_t index) {
  if (observer_) observer_->RowAboutToBeInserted(pos);
  MutableOrder().insert(MutableOrder().begin() + pos, index);
  if (observer_) observer_->RowInserted(pos);
}

void JetRecordSet::RemoveAt(int pos) {
  if (observer_) observer_->RowAboutToBeRemoved(pos);
  MutableOrder().erase(MutableOrder().begin() + pos);
  if (observer_) observer_->RowRemoved(pos);
}

// ---- undoing this set's view after a rollback ----

void JetRecordSet::UndoInsert(uint32_t index) {
  const int pos = PositionOf(index);
  if (pos < 0) return;
  RemoveAt(pos);
  if (pos_ > pos) --pos_;
}

void JetRecordSet::UndoChange(uint32_t index, std::optional<std::vector<jet::Value>> before) {
  if (before) {
    changed_[index] = std::move(*before);
  } else {
    changed_.erase(index);
  }
  if (const int pos = PositionOf(index); pos >= 0 && observer_) observer_->RowChanged(pos);
}

void JetRecordSet::UndoDelete(uint32_t index, int pos) {
  pos = std::min(pos, static_cast<int>(order_->size()));
  InsertAt(pos, index);
  if (currentDeleted_ && pos_ == pos) {
    currentDeleted_ = false;  // the record comes back as the current one
  } else if (pos_ >= pos) {
    ++pos_;
  }
}

}  // namespace store
