// The field boxes of a screen against the record they show: a take fills them with the
// stored texts, whole, none of it the user's. The number rule judges only the user's later
// changes, and "Düzelt" writes only the columns whose box the user changed, so an untouched
// column keeps its value, or its lack of one, exactly as stored.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "toolkit/text_box.h"

namespace records {

class FieldEdits {
 public:
  explicit FieldEdits(std::vector<toolkit::TextBox*> boxes);

  // Sets every box to `stored(column)` and takes those texts as the record's.
  void Fill(const std::function<QString(int column)>& stored);
  // The boxes hold the record as it is stored now (after a save).
  void MarkStored();
  // No record is shown: everything in the boxes is the user's.
  void Forget();
  // A take is filling the boxes: their changes are not the user's.
  bool filling() const { return filling_; }

  // Box `column` changed; true when that change is the user's (not the take's).
  bool UserChanged(int column);
  bool changed(int column) const { return changed_[column]; }

  // Keeps box `column` numeric as far as the user typed into it: a text the take put there
  // stays whole, and so does any part of it the user left by deleting from its end; what
  // the user adds that is not numeric is removed again. Gives what was removed ("" none).
  QString KeepNumeric(int column);
  // Keeps what the user puts into box `column` to the characters phone numbers are written
  // with: digits, blanks and / ( ) - +. Only the characters this change put in are judged,
  // wherever they stand, so a stored number (a TAB in it or not) and anything left of it by
  // deleting stay as they are. Gives the characters refused ("" none).
  QString KeepPhone(int column);

 private:
  std::vector<toolkit::TextBox*> boxes_;
  std::vector<QString> stored_;
  std::vector<QString> last_;  // each box's text after its last change was judged
  std::vector<bool> changed_;
  bool filling_ = false;
};

}  // namespace records
