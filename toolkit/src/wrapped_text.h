// The layout of a wrapping text box's text: broken into lines at its stored line breaks
// (CR LF, LF, CR) and at word boundaries (inside a word only when it is longer than a line)
// to fit a width, in the box's font. It tells which line holds a position and draws a run of lines
// with the caret.
#pragma once

#include <QFont>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QTextLayout>

namespace toolkit {

class WrappedText {
 public:
  WrappedText(const QString& text, const QFont& font, int width);

  int lineCount() const { return layout_.lineCount(); }
  int lineHeight() const { return lineHeight_; }
  int lineOf(int position) const;
  // The texts of lines first..first+count-1, without the line breaks that end them.
  QStringList lines(int first, int count) const;
  // Lines first..first+count-1 with their top-left corner at `topLeft`; the caret at
  // `caret` when it is 0 or more.
  void draw(QPainter& painter, QPoint topLeft, int first, int count, int caret) const;

 private:
  QString text_;
  QTextLayout layout_;
  int lineHeight_ = 1;
};

}  // namespace toolkit
