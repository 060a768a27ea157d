#include "field_edits.h"

#include "field_rules.h"
#include "store/turkish_number.h"

namespace records {

FieldEdits::FieldEdits(std::vector<toolkit::TextBox*> boxes)
    : boxes_(std::move(boxes)), stored_(boxes_.size()), changed_(boxes_.size(), true) {}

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
    changed_[i] = false;
  }
}

void FieldEdits::Forget() {
  for (size_t i = 0; i < boxes_.size(); ++i) {
    stored_[i].clear();
    changed_[i] = true;
  }
}

bool FieldEdits::UserChanged(int column) {
  if (filling_) return false;
  changed_[column] = true;
  return true;
}

void FieldEdits::KeepNumeric(int column) {
  toolkit::TextBox& box = *boxes_[column];
  const QString text = box.text();
  if (text.isEmpty() || store::ParseTurkishNumber(text, kBoxNumber) ||
      stored_[column].startsWith(text))
    return;
  box.setText(text.chopped(1));  // itself a change: the rule runs again on what is left
}

}  // namespace records
