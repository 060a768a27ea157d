#include "jet_record_set.h"

#include <algorithm>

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
      window_(std::move(view), std::move(order)),
      cursor_(window_.count()) {}

JetRecordSet::JetRecordSet(std::shared_ptr<TableCache::Parts> cache,
                           std::shared_ptr<jet::Database> db, std::string table,
                           std::vector<jet::Column> columns, int count, SetRowsLoader loader)
    : cache_(std::move(cache)),
      db_(std::move(db)),
      table_(std::move(table)),
      window_(std::move(columns), count, std::move(loader)),
      cursor_(count) {}

JetRecordSet::JetRecordSet(QString whyNot) : window_(std::move(whyNot)), cursor_(0) {}

// ---- rows and columns ----

void JetRecordSet::Load() {
  if (!window_.unread()) return;
  const int opened = window_.count();
  if (jet::Status read = window_.Read(); !read.ok()) return BecomeUnreadable(read);
  if (window_.count() != opened && observer_) observer_->CountChanged();
}

void JetRecordSet::BecomeUnreadable(const jet::Status& why) {
  // As a set opened on a file that cannot be read: no rows, and saves refused.
  window_.BecomeNone(msg::CannotOpen(QString::fromStdString(db_->path()), why));
  edits_.DropSaved();
  if (observer_) observer_->ReadFailed(why);
}

int JetRecordSet::FieldCount() const { return static_cast<int>(window_.columns().size()); }

QString JetRecordSet::FieldName(int ordinal) const {
  CheckOrdinal(ordinal);
  return QString::fromStdString(window_.columns()[ordinal].name);
}

int JetRecordSet::FieldOrdinal(const QString& name) const {
  return ColumnIndexIn(window_.columns(), name);
}

int JetRecordSet::CheckedOrdinal(const QString& name) const {
  const int ordinal = FieldOrdinal(name);
  if (ordinal < 0) throw StoreError(msg::UnknownColumn(name));
  return ordinal;
}

void JetRecordSet::CheckOrdinal(int ordinal) const {
  if (ordinal < 0 || ordinal >= FieldCount()) throw StoreError(msg::UnknownColumn(ordinal));
}

bool JetRecordSet::IsPlainViewRow(uint32_t index) const {
  return window_.onView() && index < window_.rows() && !edits_.Saved(index, window_.rows());
}

const std::vector<jet::Value>& JetRecordSet::RowValues(uint32_t index) {
  AssertIndex(index);
  if (const auto* saved = edits_.Saved(index, window_.rows())) return *saved;
  auto row = window_.Row(index);
  if (!row.ok()) {
    BecomeUnreadable(row.status());
    throw StoreError(window_.whyNot());
  }
  // A row another program deleted since the ids were listed: the lists start over, as
  // when the rows read are not the count the set opened with.
  if (window_.TakeGone() && observer_) observer_->CountChanged();
  return **row;
}

jet::RowId JetRecordSet::RowIdOf(uint32_t index) const {
  AssertIndex(index);
  if (index >= window_.rows()) return edits_.AddedId(index, window_.rows());
  return window_.Id(index);
}

uint32_t JetRecordSet::CurrentIndex() {
  cursor_.Current(RecordCount());
  Load();
  return Order()[cursor_.Current(RecordCount())];  // again: the table may hold fewer rows
}

int JetRecordSet::PositionOf(uint32_t index) const {
  const auto& order = Order();
  const auto it = std::find(order.begin(), order.end(), index);
  return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

QVariant JetRecordSet::Field(int ordinal) {
  CheckOrdinal(ordinal);
  if (const PendingEdit* pending = edits_.pending()) return ToVariant(pending->values[ordinal]);
  return ToVariant(RowValues(CurrentIndex())[ordinal]);
}

QVariant JetRecordSet::Field(const QString& name) { return Field(CheckedOrdinal(name)); }

QVariant JetRecordSet::ValueAt(int row, int ordinal) {
  CheckOrdinal(ordinal);
  if (row < 0 || row >= RecordCount()) throw StoreError(msg::NoCurrentRecord());
  Load();
  if (row >= RecordCount()) throw StoreError(msg::NoCurrentRecord());
  return ToVariant(RowValues(Order()[row])[ordinal]);
}

QString JetRecordSet::TextAt(int row, int ordinal) {
  CheckOrdinal(ordinal);
  if (row < 0 || row >= RecordCount()) throw StoreError(msg::NoCurrentRecord());
  Load();
  if (row >= RecordCount()) throw StoreError(msg::NoCurrentRecord());
  const uint32_t index = Order()[row];
  if (IsPlainViewRow(index)) return window_.view()->Texts(ordinal)[index];
  return ValueText(ToVariant(RowValues(index)[ordinal]));
}

bool JetRecordSet::ShowsSameRowsAs(const RecordSet& other) const {
  const auto* o = dynamic_cast<const JetRecordSet*>(&other);
  const auto unchanged = [](const JetRecordSet& s) {
    return s.window_.onView() && s.edits_.none();
  };
  // One shared order of one view: the rows, their order and their values are the same.
  return o && unchanged(*this) && unchanged(*o) &&
         window_.orderIdentity() == o->window_.orderIdentity();
}

// ---- moving ----

void JetRecordSet::GoTo(int pos) {
  edits_.DropPending();  // moving away drops an unsaved change, as it always has
  cursor_.MoveTo(pos);
  if (observer_) observer_->Repositioned();
}

void JetRecordSet::MoveFirst() { GoTo(cursor_.First(RecordCount())); }
void JetRecordSet::MoveLast() { GoTo(cursor_.Last(RecordCount())); }
void JetRecordSet::MoveNext() { GoTo(cursor_.Next(RecordCount())); }
void JetRecordSet::MovePrevious() { GoTo(cursor_.Previous(RecordCount())); }
void JetRecordSet::SetAbsolutePosition(int row) { GoTo(cursor_.At(row, RecordCount())); }

bool JetRecordSet::Matches(uint32_t index, int column, const Criterion& c, const QString& folded) {
  const bool begins = c.op == Criterion::Op::kBeginsWith;
  if (IsPlainViewRow(index)) {
    // The blocks the quick path reads too: no second copy of the column is made.
    SnapshotView& view = *window_.view();
    if (view.Nulls(column)[index]) return false;
    return begins ? view.FlatFolded(column).BeginsWith(index, folded)
                  : view.FlatText(column).Equals(index, c.text);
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
  const QString folded =
      criterion.op == Criterion::Op::kBeginsWith ? TurkishFold(criterion.text) : QString();
  // Every row as read: the window's view finds in its own texts.
  if (edits_.none()) {
    if (const std::optional<int> row = window_.Find(column, criterion, folded)) return *row;
  }
  const auto& order = Order();
  for (size_t p = 0; p < order.size(); ++p) {
    if (Matches(order[p], column, criterion, folded)) return static_cast<int>(p);
  }
  return -1;
}

void JetRecordSet::FindFirst(const Criterion& criterion) {
  // An empty or unopened set finds nothing; the search relies on NoMatch, not an error.
  const int row = FindRow(criterion);
  cursor_.setNoMatch(row < 0);
  if (row >= 0) GoTo(row);  // a failed find leaves the current record where it was
}

// ---- changing ----

void JetRecordSet::RequireChangeable() const {
  if (window_.none()) throw StoreError(window_.whyNot());
}

void JetRecordSet::AddNew() {
  Load();  // a set changes only once it has read its rows (or their ids): it adds after them
  RequireChangeable();
  edits_.Begin(PendingEdit::Adding(window_.columns().size()));
}

void JetRecordSet::Edit() {
  // A set reading by id changes the row it read there, reading no other.
  if (!AtBOF() && !AtEOF()) Load();
  RequireChangeable();
  const uint32_t index = CurrentIndex();
  edits_.Begin(PendingEdit::Editing(index, RowValues(index)));
}

void JetRecordSet::CancelUpdate() { edits_.DropPending(); }

void JetRecordSet::SetField(int ordinal, const QVariant& value) {
  CheckOrdinal(ordinal);
  PendingEdit* pending = edits_.pending();
  if (!pending) throw StoreError(msg::NotEditing());
  // An edit may keep what the record holds, even a value no box would be allowed to write.
  const jet::Value* stored = pending->adding ? nullptr : &RowValues(pending->index)[ordinal];
  pending->Set(ordinal, value, window_.columns()[ordinal], stored);
}

void JetRecordSet::SetField(const QString& name, const QVariant& value) {
  SetField(CheckedOrdinal(name), value);
}

jet::Transaction* JetRecordSet::JoinedTransaction() { return JoinedScope(*cache_, *db_, this); }

void JetRecordSet::RereadCurrent() {
  RequireChangeable();
  if (edits_.pending()) throw StoreError(msg::NotEditing());
  const uint32_t index = CurrentIndex();
  const jet::RowId id = RowIdOf(index);
  jet::Transaction* scope = JoinedTransaction();
  auto stored = scope ? scope->ReadRow(table_, id) : db_->ReadRow(table_, id);
  if (!stored.ok() && stored.status().code() == jet::Code::kNotFound)
    throw StoreError(msg::ChangedElsewhere());
  if (!stored.ok())
    throw StoreError(msg::Unreadable(QString::fromStdString(db_->path()), stored.status()));
  // Shown as a row this set saved: the shared views stay as the file was read, and a
  // rolled-back scope leaves the row as the file still stores it.
  edits_.Change(index, std::move(*stored));
  if (observer_) observer_->RowChanged(PositionOf(index));
}

bool JetRecordSet::TableHolds(const QString& column, const QVariant& value) {
  RequireChangeable();
  const int ordinal = CheckedOrdinal(column);
  const jet::Value wanted = ToColumnValue(value, window_.columns()[ordinal]);
  const std::string name = window_.columns()[ordinal].name;
  jet::Transaction* scope = JoinedTransaction();
  auto found = scope ? scope->FindRows(table_, name, wanted) : db_->FindRows(table_, name, wanted);
  const QString path = QString::fromStdString(db_->path());
  if (!found.ok()) throw StoreError(msg::Unreadable(path, found.status()));
  if (*found) return !(*found)->empty();
  // No index answers: every row is looked at until one holds the value.
  bool holds = false;
  const jet::RowScanVisitor visit = [&](jet::RowId,
                                        std::vector<jet::Value>& row) -> jet::Result<bool> {
    holds = row[ordinal] == wanted;
    return !holds;
  };
  const jet::Status scanned = scope ? scope->Scan(table_, visit) : db_->Scan(table_, visit);
  if (!scanned.ok()) throw StoreError(msg::Unreadable(path, scanned));
  return holds;
}

void JetRecordSet::AddToField(int ordinal, double amount) {
  CheckOrdinal(ordinal);
  PendingEdit* pending = edits_.pending();
  if (!pending) throw StoreError(msg::NotEditing());
  pending->Add(ordinal, amount, window_.columns()[ordinal]);
}

CommittedRow JetRecordSet::Save(Change change, const RowWriter& write, std::function<void()> undo) {
  SaveResult saved = SaveRow(*cache_, *db_, this, change, write, std::move(undo));
  if (saved.outcome == SaveOutcome::kSaved) return std::move(saved.row);
  // The set's row ids are not that file's: it is read again once this save has unwound.
  if (saved.fileReplaced && observer_) observer_->FileReplaced();
  throw saved.Refusal();
}

void JetRecordSet::Update() {
  RequireChangeable();
  const PendingEdit* pending = edits_.pending();
  if (!pending) throw StoreError(msg::NotEditing());
  if (pending->adding) {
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
  const uint32_t index = edits_.NextAdded(window_.rows());
  const auto write = [&](jet::Transaction& t) -> RowWrite {
    if (jet::Status s = AddTableIfMissing(t); !s.ok()) return {SaveOutcome::kFailed, {}, s};
    auto id = t.Insert(table_, edits_.pending()->values);
    if (!id.ok()) return {SaveOutcome::kFailed, {}, id.status()};
    auto stored = t.ReadRow(table_, *id);  // as stored, for a later edit's comparison
    if (!stored.ok()) return {SaveOutcome::kFailed, {}, stored.status()};
    return {SaveOutcome::kSaved,
            {table_, CommittedRow::Kind::kInsert, *id, std::move(*stored), {}},
            {}};
  };
  const auto undo = [self, index] {
    if (auto s = self.lock()) s->UndoInsert(index);
  };
  CommittedRow saved = Save(Change::kSave, write, undo);
  edits_.Add(saved.id, std::move(saved.values));
  edits_.DropPending();
  InsertAt(RecordCount(), index);  // at the end; the current record stays where it was
}

void JetRecordSet::UpdateEditedRow() {
  std::weak_ptr<JetRecordSet> self = weak_from_this();
  const PendingEdit& pending = *edits_.pending();
  const uint32_t index = pending.index;
  const jet::RowId id = RowIdOf(index);
  const auto write = [&](jet::Transaction& t) -> RowWrite {
    auto stored = t.ReadRow(table_, id);  // takes the lock: the row stays as read
    if (!stored.ok() && stored.status().code() == jet::Code::kNotFound) {
      return {SaveOutcome::kChangedElsewhere, {}, {}};  // deleted by another program
    }
    if (!stored.ok()) return {SaveOutcome::kFailed, {}, stored.status()};
    std::vector<jet::Value> previous = *stored;
    if (!pending.MergeInto(*stored, window_.columns())) {
      return {SaveOutcome::kChangedElsewhere, {}, {}};
    }
    if (jet::Status s = t.Update(table_, id, *stored); !s.ok()) {
      return {SaveOutcome::kFailed, {}, s};
    }
    auto reread = t.ReadRow(table_, id);  // as stored, for the next edit's comparison
    if (!reread.ok()) return {SaveOutcome::kFailed, {}, reread.status()};
    return {SaveOutcome::kSaved,
            {table_, CommittedRow::Kind::kUpdate, id, std::move(*reread), std::move(previous)},
            {}};
  };
  const auto undo = [self, index, before = edits_.Changed(index)] {
    if (auto s = self.lock()) s->UndoChange(index, before);
  };
  CommittedRow saved = Save(Change::kSave, write, undo);
  edits_.Change(index, std::move(saved.values));
  edits_.DropPending();
  if (observer_) observer_->RowChanged(PositionOf(index));
}

void JetRecordSet::Delete() {
  if (!AtBOF() && !AtEOF()) Load();
  RequireChangeable();
  const uint32_t index = CurrentIndex();
  edits_.DropPending();
  const int pos = cursor_.pos();
  std::weak_ptr<JetRecordSet> self = weak_from_this();
  const jet::RowId id = RowIdOf(index);
  const auto write = [&](jet::Transaction& t) -> RowWrite {
    // The row as stored, for those who find rows by their values (column_rows.h).
    std::vector<jet::Value> previous;
    if (auto stored = t.ReadRow(table_, id); stored.ok()) previous = std::move(*stored);
    if (jet::Status s = t.Delete(table_, id); !s.ok()) return {SaveOutcome::kFailed, {}, s};
    return {SaveOutcome::kSaved,
            {table_, CommittedRow::Kind::kDelete, id, {}, std::move(previous)},
            {}};
  };
  const auto undo = [self, index, pos] {
    if (auto s = self.lock()) s->UndoDelete(index, pos);
  };
  Save(Change::kDelete, write, undo);
  RemoveAt(pos);
  cursor_.MarkDeleted();  // no current record until the next move
}

void JetRecordSet::InsertAt(int pos, uint32_t index) {
  if (observer_) observer_->RowAboutToBeInserted(pos);
  edits_.Insert(pos, index, window_.order());
  if (observer_) observer_->RowInserted(pos);
}

void JetRecordSet::RemoveAt(int pos) {
  if (observer_) observer_->RowAboutToBeRemoved(pos);
  edits_.Remove(pos, window_.order());
  if (observer_) observer_->RowRemoved(pos);
}

// ---- undoing this set's rows after a rollback ----
// A set whose file could no longer be read shows no rows: there is nothing to take back.

void JetRecordSet::UndoInsert(uint32_t index) {
  const int pos = PositionOf(index);
  if (window_.none() || pos < 0) return;
  RemoveAt(pos);
  cursor_.RowTakenOut(pos);
}

void JetRecordSet::UndoChange(uint32_t index, std::optional<std::vector<jet::Value>> before) {
  if (window_.none()) return;
  edits_.RestoreChanged(index, std::move(before));
  if (const int pos = PositionOf(index); pos >= 0 && observer_) observer_->RowChanged(pos);
}

void JetRecordSet::UndoDelete(uint32_t index, int pos) {
  if (window_.none()) return;
  pos = std::min(pos, RecordCount());
  InsertAt(pos, index);
  cursor_.RowPutBack(pos);
}

}  // namespace store
