// Rules the customer and stock screens share for their field boxes: a focused field is
// recorded and coloured, and a new-record save that fails leaves its button usable so the
// typed record can be saved again.
#pragma once

#include <QPushButton>
#include <functional>
#include <memory>

#include "screens/screen_host.h"
#include "store/data_source.h"
#include "store/record_set.h"
#include "store/turkish_number.h"
#include "toolkit/text_box.h"

namespace records {

// The number boxes keep only numbers whose digits, if grouped, are grouped in threes ("1.234",
// not "1.23"); a save reads an empty box as 0.
inline constexpr store::NumberRule kBoxNumber{store::DigitGrouping::kInThrees};
inline constexpr store::NumberRule kSavedBoxNumber{store::DigitGrouping::kInThrees,
                                                   store::EmptyText::kZero};

// Focus gained by field `index`: FocusedField := index, the box turns cyan.
void MarkFocusedField(screens::ScreenHost& host, toolkit::TextBox& box, int index);
// Focus lost: the box turns white again.
void ConnectFocusLostColour(toolkit::TextBox& box);

// Runs a save inside screens::RunHandler. When it fails and `newRecord` is set, the new-record
// button is enabled again (the boxes keep what was typed). When it succeeds the open screen
// says so for a moment, and the keys go to its search box again, whichever box they went
// to before, so typing to find the next record changes nothing saved.
void RunSave(screens::ScreenHost& host, QPushButton* newRecordButton, bool newRecord,
             const std::function<void()>& save);

// Tells the user, for a moment, that box characters were refused; nothing when `refused`
// is empty. `allowed` says what the box takes.
void SayRefused(screens::ScreenHost& host, const QString& refused, const QString& allowed);
inline const QString kNumbersAllowed = QStringLiteral("yalnız sayı yazılır");
inline const QString kPhoneAllowed = QStringLiteral("yalnız rakam, boşluk ve / ( ) - +");

// The data source's open set, or a StoreError when there is none to write into.
std::shared_ptr<store::RecordSet> WritableSet(store::DataSource& source);

}  // namespace records
