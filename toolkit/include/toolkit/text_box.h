// A text box with the semantics every screen relies on:
//  - setText with a different text runs the change handlers before it returns; the same
//    text runs nothing; a text longer than maxLength is cut first;
//  - RequestFocus runs focus-lost then focus-gained handlers before it returns, whether or
//    not the window is active, and reports failure on a hidden or disabled box;
//  - back colour and "locked" as properties;
//  - a wrapping box shows its one-line text broken over as many lines as its height holds.
#pragma once

#include <QColor>
#include <QLineEdit>
#include <QStringList>
#include <functional>
#include <vector>

namespace toolkit {

class TextBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit TextBox(QWidget* parent = nullptr);

  void setText(const QString& text);  // hides QLineEdit::setText on purpose
  void setBackColor(const QColor& c);
  QColor backColor() const;
  // A locked box shows its text and takes the focus but cannot be typed into.
  void setLocked(bool locked) { setReadOnly(locked); }
  bool locked() const { return isReadOnly(); }

  // Handlers run in the order they were added.
  void onChange(std::function<void()> handler);
  void onGotFocus(std::function<void()> handler);
  void onLostFocus(std::function<void()> handler);

  // The box that holds the focus in this window (nullptr when none of ours).
  static TextBox* focused();

  // A wrapping box breaks its text at word boundaries onto the lines its height holds and
  // shows them from the first, or, while it has the focus, down to the line with the caret.
  // (The text stays one line: only its showing changes.)
  void setWrapping(bool wrapping);
  bool wrapping() const { return wrapping_; }
  // The lines a wrapping box shows now; empty for a box that does not wrap.
  QStringList shownLines() const;

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  friend bool RequestFocus(QWidget* w);
  void runGotFocus();
  void runLostFocus();
  void runChange();
  void typedChange();
  std::vector<std::function<void()>> change_, gotFocus_, lostFocus_;
  QColor back_;
  bool settingText_ = false;  // inside setText: it runs the change handlers itself
  bool wrapping_ = false;
  QRect wrappedArea() const;
  int firstShownLine(int lineCount, int lineOfCaret, int rows) const;
};

// Moves the focus to w, running the focus handlers of the box losing it and of w before
// returning. False (and nothing changes) when w is hidden, disabled or cannot take focus.
bool RequestFocus(QWidget* w);

}  // namespace toolkit
