#include "field_edits.h"

#include "field_rules.h"
#include "store/turkish_number.h"

namespace records {
namespace {

// Digits and the marks phone numbers are written with ("0532 111 22 33", "(0212) 555-12-34",
// "+90 532", "0312 444 1 444/2").
bool IsPhoneCharacter(QChar c) {
  return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(' ') ||
         QStringLiteral("/()-+").contains(c);
}

}  // namespace

FieldEdits::FieldEdits(std::vector<toolkit::TextBox*> boxes)
    : boxes_(std::move(boxes)),
      stored_(boxes_.size()),
      last_(boxes_.size()),
      changed_(boxes_.size(), true) {}

void FieldEdits::Fill(const std::function<QString(int column)>& stored) {
  const bool outer = filling_;
  filling_ = true;
  for (size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->setText(stored(static_cast<int>(i)));
  filling_ = outer;
  MarkStored();
}

void FieldEdits::MarkStored() {
  for (size_t i = 0; i < boxes_.size(); ++i) {
    stored_[i] = boxes_[i]->text();
    last_[i] = stored_[i];
    changed_[i] = false;
  }
}

void FieldEdits::Forget() {
  for (size_t i = 0; i < boxes_.size(); ++i) {
    stored_[i].clear();
    last_[i] = boxes_[i]->text();
    changed_[i] = true;
  }
}

bool FieldEdits::UserChanged(int column) {
  if (filling_) return false;
  changed_[column] = true;
  return true;
}

QString FieldEdits::KeepNumeric(int column) {
  toolkit::TextBox& box = *boxes_[column];
  QString text = box.text();
  QString removed;
  // One character at a time from the end, as far as the text is neither numeric nor what
  // is left of the stored text.
  while (!text.isEmpty() && !store::ParseTurkishNumber(text, kBoxNumber) &&
         !stored_[column].startsWith(text)) {
    removed.prepend(text.back());
    text.chop(1);
  }
  last_[column] = text;
  if (!removed.isEmpty()) box.setText(text);  // itself a change, which finds nothing more
  return removed;
}

QString FieldEdits::KeepPhone(int column) {
  toolkit::TextBox& box = *boxes_[column];
  const QString& before = last_[column];
  const QString now = box.text();
  // The change put in what lies between the runs both texts share at their two ends.
  qsizetype head = 0;
  while (head < before.size() && head < now.size() && before[head] == now[head]) ++head;
  qsizetype tail = 0;
  while (tail < before.size() - head && tail < now.size() - head &&
         before[before.size() - 1 - tail] == now[now.size() - 1 - tail])
    ++tail;
  QString kept, refused;
  for (const QChar c : now.mid(head, now.size() - head - tail))
    (IsPhoneCharacter(c) ? kept : refused).append(c);
  last_[column] = now.left(head) + kept + now.right(tail);
  if (!refused.isEmpty()) box.setText(last_[column]);  // a change that puts nothing in
  return refused;
}

}  // namespace records
