// The one set of builders for controls at their design places (twips): text boxes, caption
// labels, buttons drawn in their back colour and a pick list's step buttons. Each control
// gets its design name ("KlvTxt(2)") as object name, so tests can find it; code keeps the
// pointer it is given.
#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace toolkit {

class ClickLabel;
class TextBox;

// A place and size in twips.
struct Twips {
  int left, top, width, height;
};

// "KlvTxt", 2 → "KlvTxt(2)": element `index` of a control array.
QString Indexed(const QString& array, int index);

// A white text box holding at most `maxLength` characters.
TextBox* MakeTextBox(QWidget* parent, const QString& name, Twips place, int maxLength);
// A yellow caption label with a single border and black text.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, Twips place);
// The same label, reporting a click (the selectors of a screen).
ClickLabel* MakeClickLabel(QWidget* parent, const QString& name, const QString& caption,
                           Twips place);
// A yellow button drawn in its back colour, its caption wrapped onto as many lines as it
// needs, with the pointing-hand cursor.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, Twips place);

enum class Arrow { kUp, kDown };
// A step button of a pick list: a yellow button with an arrow instead of a caption, hidden
// until a search shows its list.
QPushButton* MakeStepButton(QWidget* parent, const QString& name, Twips place, Arrow arrow);

}  // namespace toolkit
