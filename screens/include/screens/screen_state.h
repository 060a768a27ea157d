// The state the screens share, living as long as the main window: which screen is open,
// what the movement screen's search box looks for, whether a menu click is clearing the
// boxes, the field focused last and the box the on-screen keyboard types into.
#pragma once

#include <QPointer>
#include <QString>

#include "screens/screen.h"

namespace toolkit {
class TextBox;
}  // namespace toolkit

namespace screens {

struct ScreenState {
  // The screen open now; while the menu shows, the screen opened last.
  Screen currentScreen = Screen::kCustomers;
  // The list the movement screen's search box drives; every other screen searches its own.
  ListKind searchedList = ListKind::kAccounts;
  // True while a menu click clears every text box: the taps queued meanwhile find no list
  // of their own to close.
  bool clearingBoxes = false;
  // Index of the field box of the open screen that received the focus last; 0 at start and
  // after a close. Keys go to the search box while it is below 2.
  int focusedField = 0;
  // Where the on-screen keyboard types.
  QPointer<toolkit::TextBox> keyTarget;
  // The column the list shown by the last search displays.
  QString listKeyField;
};

}  // namespace screens
