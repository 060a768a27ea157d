// The six screen panels Frame1(0..5), each with its search box KlvTxt(n), its " Arama"
// label and its close button ExitCmd(n); panels 2, 3 and 5 also get their code box, label
// and (panel 3) two disabled buttons. The screens' own controls are added by their rooms.
#pragma once

#include <QFrame>
#include <QPushButton>

namespace toolkit {
class TextBox;
}

namespace shell {

struct ScreenPanel {
  QFrame* panel = nullptr;
  toolkit::TextBox* searchBox = nullptr;
  QPushButton* closeButton = nullptr;
};

ScreenPanel BuildScreenPanel(QWidget* window, int screen);

}  // namespace shell
