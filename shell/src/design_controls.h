// Builders for the main window's controls at their design places (twips), with the design
// names ("KlvTxt(2)") as object names so every room can find them.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>

namespace ui {
class TextBox;
}

namespace shell {

struct Twips {
  int left, top, width, height;
};

// "KlvTxt", 2 → "KlvTxt(2)"
QString Indexed(const QString& array, int index);

// A white text box holding at most `maxLength` characters.
ui::TextBox* MakeTextBox(QWidget* parent, const QString& name, Twips place, int maxLength);
// A yellow caption label with a single border.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, Twips place);
// A yellow button drawn in its back colour, with the pointing-hand cursor.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        Twips place);

}  // namespace shell
