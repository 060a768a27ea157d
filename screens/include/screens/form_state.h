// The main window's state that every screen shares. Numbers are single-precision values
// holding whole numbers, as the screens compare and store them.
#pragma once

#include <QPointer>
#include <QString>

namespace toolkit {
class TextBox;
}  // namespace toolkit

namespace screens {

struct FormState {
  float CurrentScreen = 0;  // menu button pressed last; the open screen while one is open
  float SearchTarget = 0;   // screen 4: 1 drives the stock list, anything else accounts
  float FocusedField = 0;   // field box of the open screen focused last
  QPointer<toolkit::TextBox> KeyTarget;  // where the on-screen keyboard types
  QString ListKeyField;     // column the list last shown by a search displays
};

}  // namespace screens
