/*
 * Colours the key while it is pressed and reports the tap on release.
 */
#include "key_label.h"

#include <QMouseEvent>

#include "toolkit/ui.h"

namespace screens {

KeyLabel::KeyLabel(const QString& caption, const QColor& resting, QWidget* parent)
    : QLabel(caption, parent), resting_(resting) {
  setAlignment(Qt::AlignCenter);
  setFocusPolicy(Qt::NoFocus);
  toolkit::SetBackColor(this, resting_);
  // Black captions whatever the keyboard panel's palette says.
  QPalette p = palette();
  p.setColor(QPalette::WindowText, Qt::black);
  setPalette(p);
}

void KeyLabel::mousePressEvent(QMouseEvent* e) {
  toolkit::SetBackColor(this, toolkit::colour::kYellow);
  // Accepting the press makes this label receive the release too, even off the key.
  e->accept();
}

void KeyLabel::mouseReleaseEvent(QMouseEvent* e) {
  toolkit::SetBackColor(this, resting_);
  e->accept();
  // Sliding off before lifting cancels the tap: the colour is restored but nothing is emitted.
  if (rect().contains(e->position().toPoint())) Q_EMIT clicked();
}

}  // namespace screens
