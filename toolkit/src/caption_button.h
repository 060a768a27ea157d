// A button drawn in its back colour whose caption wraps onto several lines, as the menu's
// long captions need; the caption keeps every space it was given.
#pragma once

#include <QPushButton>

namespace toolkit {

class CaptionButton : public QPushButton {
  Q_OBJECT
 public:
  CaptionButton(const QString& caption, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;
};

}  // namespace toolkit
