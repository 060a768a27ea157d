// Building the screens' controls at their design places: each helper finds the control of
// that object name on the panel (the main window may have laid it down already) or creates
// it, then gives it its design place (twips), caption and colours.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>

#include "toolkit/text_box.h"

namespace records::design {

struct Rect {
  int left, top, width, height;
};

// "Text0" + 3 → "Text0(3)"
QString Indexed(const QString& array, int index);

// A white text box of at most `maxLength` characters.
ui::TextBox* TextBox(QWidget* panel, const QString& name, Rect r, int maxLength);
// A yellow caption label with a single border.
QLabel* Label(QWidget* panel, const QString& name, Rect r, const QString& caption);
// A yellow button drawn in its back colour, with the pointing-hand cursor.
QPushButton* Button(QWidget* panel, const QString& name, Rect r, const QString& caption,
                    bool enabled);
// A step button of a pick list: an arrow instead of a caption, hidden at start.
QPushButton* StepButton(QWidget* panel, const QString& name, Rect r, bool up,
                        bool pointingHand);

}  // namespace records::design
