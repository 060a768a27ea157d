// One key of the on-screen keyboard: a label that turns yellow while pressed, returns to its
// resting colour on release and then reports a click. Labels never take the focus, so a
// tap leaves the focus where it was.
#pragma once

#include <QColor>
#include <QLabel>

namespace screens {

class KeyLabel : public QLabel {
  Q_OBJECT
 public:
  KeyLabel(const QString& caption, const QColor& resting, QWidget* parent);

 Q_SIGNALS:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QColor resting_;
};

}  // namespace screens
