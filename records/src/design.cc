/*
 * Gives named controls their geometry and look, with the window's widget tree as the only record
 * of what already exists. A repeated call with the same name and type therefore resets the
 * existing control instead of stacking a second one, and every builder places its control before
 * styling it.
 */
#include "design.h"

#include <QApplication>
#include <QStyle>

#include "toolkit/ui.h"

namespace records::design {
namespace {

template <class T>
T* FindOrMake(QWidget* panel, const QString& name) {
  // Searches the whole window, so a match on another panel is reused and keeps its parent; `panel`
  // only becomes the parent, and so the owner, of a new control.
  if (auto* existing = panel->window()->findChild<T*>(name)) return existing;
  auto* made = new T(panel);
  made->setObjectName(name);
  return made;
}

void Place(QWidget* w, Rect r) { ui::PlaceTwips(w, r.left, r.top, r.width, r.height); }

}  // namespace

QString Indexed(const QString& array, int index) {
  return QStringLiteral("%1(%2)").arg(array).arg(index);
}

ui::TextBox* TextBox(QWidget* panel, const QString& name, Rect r, int maxLength) {
  auto* box = FindOrMake<ui::TextBox>(panel, name);
  Place(box, r);
  box->setMaxLength(maxLength);
  box->setBackColor(ui::colour::kWhite);
  // Qt leaves a child added to an already visible parent hidden until it is shown.
  box->show();
  return box;
}

QLabel* Label(QWidget* panel, const QString& name, Rect r, const QString& caption) {
  auto* label = FindOrMake<QLabel>(panel, name);
  Place(label, r);
  label->setText(caption);
  label->setFrameShape(QFrame::Box);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  ui::SetBackColor(label, ui::colour::kYellow);
  label->show();
  return label;
}

QPushButton* Button(QWidget* panel, const QString& name, Rect r, const QString& caption,
                    bool enabled) {
  auto* button = FindOrMake<QPushButton>(panel, name);
  Place(button, r);
  button->setText(caption);
  button->setCursor(ui::PointingHandCursor());
  ui::SetBackColor(button, ui::colour::kYellow);
  button->setEnabled(enabled);
  button->show();
  return button;
}

QPushButton* StepButton(QWidget* panel, const QString& name, Rect r, bool up,
                        bool pointingHand) {
  auto* button = FindOrMake<QPushButton>(panel, name);
  Place(button, r);
  button->setText(QString());
  button->setIcon(QApplication::style()->standardIcon(up ? QStyle::SP_ArrowUp
                                                         : QStyle::SP_ArrowDown));
  // Reads the size Place has just set, so it must come after it: a 40 by 30 pixel button gets a 20
  // by 15 icon.
  button->setIconSize(button->size() / 2);
  button->setCursor(pointingHand ? ui::PointingHandCursor() : QCursor(Qt::ArrowCursor));
  ui::SetBackColor(button, ui::colour::kYellow);
  button->hide();
  return button;
}

}  // namespace records::design
