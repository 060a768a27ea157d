#include "toolkit/text_box.h"

#include <QFocusEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <algorithm>

#include "focus_state.h"
#include "toolkit/handler_seam.h"
#include "toolkit/ui.h"
#include "wrapped_text.h"

namespace toolkit {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent), back_(colour::kWhite) {
  setBackColor(back_);
  // Changes that do not come through setText (typing on a hardware keyboard, the platform's
  // undo) run the handlers too, inside the handler seam since no caller is there to stop.
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!settingText_) typedChange();
  });
}

void TextBox::setText(const QString& text) {
  const QString cut = maxLength() > 0 ? text.left(maxLength()) : text;
  if (cut == QLineEdit::text()) return;
  settingText_ = true;
  QLineEdit::setText(cut);
  settingText_ = false;
  runChange();
}

void TextBox::setBackColor(const QColor& c) {
  back_ = c;
  QPalette p = palette();
  p.setColor(QPalette::Base, c);
  // A disabled box (the code box while a record is shown) still shows a readable code.
  p.setColor(QPalette::Disabled, QPalette::Text, colour::kDisabledText);
  setPalette(p);
}

QColor TextBox::backColor() const { return back_; }

void TextBox::onChange(std::function<void()> handler) { change_.push_back(std::move(handler)); }
void TextBox::onGotFocus(std::function<void()> handler) { gotFocus_.push_back(std::move(handler)); }
void TextBox::onLostFocus(std::function<void()> handler) {
  lostFocus_.push_back(std::move(handler));
}

TextBox* TextBox::focused() { return qobject_cast<TextBox*>(detail::LogicalFocus().data()); }

// Handlers may add handlers or delete nothing of ours; iterate by index over a copy so an
// added handler does not invalidate the loop.
static void RunAll(const std::vector<std::function<void()>>& handlers) {
  const auto copy = handlers;
  for (const auto& h : copy) h();
}

void TextBox::runChange() { RunAll(change_); }
void TextBox::runGotFocus() { RunAll(gotFocus_); }
void TextBox::runLostFocus() { RunAll(lostFocus_); }

void TextBox::typedChange() {
  RunInHandlerSeam(this, [this] { runChange(); });
}

void TextBox::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  if (detail::MovingFocus()) return;
  QPointer<QWidget>& logical = detail::LogicalFocus();
  if (logical == this) return;  // the window came back to the box that had the focus
  QPointer<QWidget> previous = logical;
  logical = this;
  RunInHandlerSeam(this, [&] {
    if (auto* box = qobject_cast<TextBox*>(previous.data())) box->runLostFocus();
    runGotFocus();
  });
}

void TextBox::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (detail::MovingFocus()) return;
  // Leaving the window (another window, a popup) or the window being disabled for a moment
  // does not move the focus between the window's own controls.
  if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
  if (!window()->isEnabled()) return;
  QPointer<QWidget>& logical = detail::LogicalFocus();
  if (logical != this) return;
  logical = nullptr;
  RunInHandlerSeam(this, [this] { runLostFocus(); });
}

void TextBox::setWrapping(bool wrapping) {
  wrapping_ = wrapping;
  update();
}

QRect TextBox::wrappedArea() const {
  constexpr int kMargin = 3;  // pixels between the frame and the text, as a line edit keeps
  return contentsRect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

int TextBox::firstShownLine(int lineCount, int lineOfCaret, int rows) const {
  // A take, or any text set while the box is not being typed into, shows from the start.
  if (focused() != this || lineOfCaret < rows) return 0;
  return std::min(lineOfCaret, lineCount - 1) - rows + 1;
}

QStringList TextBox::shownLines() const {
  if (!wrapping_) return {};
  const QRect area = wrappedArea();
  const WrappedText wrapped(text(), font(), area.width());
  const int rows = std::max(1, area.height() / wrapped.lineHeight());
  return wrapped.lines(firstShownLine(wrapped.lineCount(), wrapped.lineOf(cursorPosition()), rows),
                       rows);
}

void TextBox::paintEvent(QPaintEvent* e) {
  if (!wrapping_) return QLineEdit::paintEvent(e);
  QPainter painter(this);
  QStyleOptionFrame frame;
  initStyleOption(&frame);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
  const QRect area = wrappedArea();
  const WrappedText wrapped(text(), font(), area.width());
  const int rows = std::max(1, area.height() / wrapped.lineHeight());
  const int first = firstShownLine(wrapped.lineCount(), wrapped.lineOf(cursorPosition()), rows);
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  wrapped.draw(painter, area.topLeft(), first, rows, focused() == this ? cursorPosition() : -1);
}

}  // namespace toolkit
