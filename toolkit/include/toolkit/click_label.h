// A label that reports a click (press and release inside it), as the screen's selector
// labels need; it never takes the focus.
#pragma once

#include <QLabel>

namespace toolkit {

class ClickLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

 Q_SIGNALS:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
};

}  // namespace toolkit
