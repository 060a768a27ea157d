#include "toolkit/ui.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "toolkit/text_box.h"

namespace toolkit {

void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

QFont DesignFont(int points, bool bold) {
  QFont f(QStringLiteral("Times New Roman"), points);
  f.setBold(bold);
  // Metric-compatible serif when the design's face itself is not installed.
  f.setStyleHint(QFont::Serif);
  return f;
}

namespace {
constexpr char kBackColorProperty[] = "pelvoraBackColor";
}

void SetBackColor(QWidget* w, const QColor& c) {
  if (auto* box = qobject_cast<TextBox*>(w)) {
    box->setBackColor(c);
    return;
  }
  w->setProperty(kBackColorProperty, c);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, c);
  p.setColor(QPalette::Button, c);
  p.setColor(QPalette::Base, c);
  w->setPalette(p);
  if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    // Graphical style: the back colour fills the whole button, also when pressed or disabled.
    button->setStyleSheet(QStringLiteral("QAbstractButton { background-color: %1; color: black;"
                                         " border: 2px outset #808080; }"
                                         "QAbstractButton:pressed { border-style: inset; }"
                                         "QAbstractButton:disabled { color: %2; }")
                              .arg(c.name(), colour::kDisabledText.name()));
  } else {
    w->setAutoFillBackground(true);
  }
}

QColor BackColor(const QWidget* w) {
  if (auto* box = qobject_cast<const TextBox*>(w)) return box->backColor();
  const QVariant v = w->property(kBackColorProperty);
  if (v.isValid()) return v.value<QColor>();
  return w->palette().color(w->backgroundRole());
}

void LetEventLoopRunOnce() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

namespace {
MessageHook& Hook() {
  static MessageHook hook;
  return hook;
}
}  // namespace

void SetMessageHook(MessageHook hook) { Hook() = std::move(hook); }

void ShowMessage(QWidget* parent, const QString& text) {
  if (Hook()) {
    Hook()(text);
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Pelvora"), text, QMessageBox::NoButton,
                  parent);
  // A dialog is a window of its own: it does not inherit the main window's font.
  box.setFont(DesignFont(kScreenFontPoints));
  QPushButton* ok = box.addButton(QStringLiteral("Tamam"), QMessageBox::AcceptRole);
  ok->setMinimumSize(2 * kTouchButtonHeight, kTouchButtonHeight);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
}

namespace {
QuestionHook& AskHook() {
  static QuestionHook hook;
  return hook;
}
}  // namespace

void SetQuestionHook(QuestionHook hook) { AskHook() = std::move(hook); }

bool AskYesNo(QWidget* parent, const QString& question) {
  if (AskHook()) return AskHook()(question);
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Pelvora"), question, QMessageBox::NoButton,
                  parent);
  box.setFont(DesignFont(kScreenFontPoints));
  QPushButton* yes = box.addButton(QStringLiteral("Evet"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("Hayır"), QMessageBox::NoRole);
  for (QPushButton* b : {yes, no}) b->setMinimumSize(2 * kTouchButtonHeight, kTouchButtonHeight);
  // A tap meant for elsewhere must not delete: "Hayır" is what Enter and Escape answer.
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

}  // namespace toolkit
