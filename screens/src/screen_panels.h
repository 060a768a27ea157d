// The six screen panels Frame1(0..5), each with its search box KlvTxt(n), its " Arama"
// label and its close button ExitCmd(n); the panels of the reports and account-movement
// screens also get their code box, label and (account movements) two disabled buttons,
// which is all they hold. The other screens add their own controls.
#pragma once

#include <QFrame>
#include <QPushButton>

#include "screens/screen.h"

namespace toolkit {
class TextBox;
}  // namespace toolkit

namespace screens {

struct ScreenPanel {
  QFrame* panel = nullptr;
  toolkit::TextBox* searchBox = nullptr;
  QPushButton* closeButton = nullptr;
};

// Builds the panel of `screen` on `window`, hidden.
ScreenPanel BuildScreenPanel(QWidget* window, Screen screen);

}  // namespace screens
