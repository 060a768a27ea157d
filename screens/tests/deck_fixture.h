// The host of the screens alone (no record or movement screens installed) on an empty shop
// folder, shown and active, driven as a user would; message boxes are recorded.
#pragma once

#include <gtest/gtest.h>

#include <QPushButton>
#include <ostream>

#include "screens/design_names.h"
#include "screens/keyboard.h"
#include "screens/pick_list.h"
#include "screens/screen_deck.h"
#include "store/store_error.h"
#include "testing/screen_driver.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

// Readable texts in failure messages (QString lives in the global namespace).
inline std::ostream& operator<<(std::ostream& os, const QString& s) {
  return os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QString& s, std::ostream* os) { *os << s; }

namespace screens {

class DeckFixture : public ::testing::Test {
 protected:
  ScreenDeck& deck() { return driver_.host(); }
  ScreenState& state() { return deck().state(); }
  QWidget* window() { return driver_.window(); }
  template <class T = QWidget>
  T* find(const QString& name) {
    return driver_.control<T>(name);
  }
  // Screens by their design index, as the tests walk them.
  static Screen At(int n) { return *ScreenAt(n); }
  void open(int n) { driver_.Open(At(n)); }
  QWidget* panel(int n) { return deck().panel(At(n)); }
  toolkit::TextBox* searchBox(int n) { return deck().searchBox(At(n)); }
  QPushButton* closeButton(int n) { return deck().closeButton(At(n)); }

  shoptest::ScreenDriver driver_;
};

}  // namespace screens
