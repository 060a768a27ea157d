#include "toolkit/design.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>

#include "caption_button.h"
#include "toolkit/click_label.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace toolkit {
namespace {

void Place(QWidget* w, Twips place) {
  PlaceTwips(w, place.left, place.top, place.width, place.height);
}

void DressAsCaption(QLabel* label, const QString& name, Twips place) {
  label->setObjectName(name);
  label->setFrameShape(QFrame::Box);
  label->setLineWidth(1);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetBackColor(label, colour::kYellow);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(p);
  Place(label, place);
}

}  // namespace

QString Indexed(const QString& array, int index) {
  return QStringLiteral("%1(%2)").arg(array).arg(index);
}

TextBox* MakeTextBox(QWidget* parent, const QString& name, Twips place, int maxLength) {
  auto* box = new TextBox(parent);
  box->setObjectName(name);
  box->setMaxLength(maxLength);
  Place(box, place);
  return box;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, Twips place) {
  auto* label = new QLabel(caption, parent);
  DressAsCaption(label, name, place);
  return label;
}

ClickLabel* MakeClickLabel(QWidget* parent, const QString& name, const QString& caption,
                           Twips place) {
  auto* label = new ClickLabel(caption, parent);
  DressAsCaption(label, name, place);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, Twips place) {
  auto* button = new CaptionButton(caption, parent);
  button->setObjectName(name);
  SetBackColor(button, colour::kYellow);
  button->setCursor(PointingHandCursor());
  Place(button, place);
  return button;
}

QPushButton* MakeStepButton(QWidget* parent, const QString& name, Twips place, Arrow arrow) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  Place(button, place);
  button->setIcon(QApplication::style()->standardIcon(arrow == Arrow::kUp ? QStyle::SP_ArrowUp
                                                                          : QStyle::SP_ArrowDown));
  button->setIconSize(button->size() / 2);
  button->setCursor(PointingHandCursor());
  SetBackColor(button, colour::kYellow);
  button->hide();
  return button;
}

}  // namespace toolkit
