#include "focus_state.h"
#include "toolkit/text_box.h"

namespace toolkit {
namespace detail {

QPointer<QWidget>& LogicalFocus() {
  static QPointer<QWidget> focus;
  return focus;
}

bool& MovingFocus() {
  static bool moving = false;
  return moving;
}

}  // namespace detail

bool RequestFocus(QWidget* w) {
  if (w == nullptr || !w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
    return false;
  QPointer<QWidget> target = w;
  QPointer<QWidget> previous = detail::LogicalFocus();
  {
    bool& moving = detail::MovingFocus();
    const bool outer = moving;
    moving = true;
    w->setFocus(Qt::OtherFocusReason);
    moving = outer;
  }
  if (previous == target) return true;
  detail::LogicalFocus() = target;
  if (auto* box = qobject_cast<TextBox*>(previous.data())) box->runLostFocus();
  if (auto* box = qobject_cast<TextBox*>(target.data())) box->runGotFocus();
  return true;
}

}  // namespace toolkit
