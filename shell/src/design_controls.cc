/*
 * Creates text boxes, labels and buttons on a caller's parent, then names, styles and places each
 * from twips. The Qt parent owns the result, so callers hold plain pointers.
 */
#include "design_controls.h"

#include "caption_button.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace shell {

QString Indexed(const QString& array, int index) {
  // `array` must hold no place marker of its own: "Text%1" with 0 would give "Text0(%2)".
  return QStringLiteral("%1(%2)").arg(array).arg(index);
}

ui::TextBox* MakeTextBox(QWidget* parent, const QString& name, Twips place, int maxLength) {
  auto* box = new ui::TextBox(parent);
  box->setObjectName(name);
  box->setMaxLength(maxLength);
  ui::PlaceTwips(box, place.left, place.top, place.width, place.height);
  return box;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, Twips place) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setFrameShape(QFrame::Box);
  label->setLineWidth(1);
  ui::SetBackColor(label, ui::colour::kYellow);
  // The label's own palette is changed in one role, so its other colours stay. A plain box frame
  // is drawn in WindowText too, so black covers text and border.
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(p);
  ui::PlaceTwips(label, place.left, place.top, place.width, place.height);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        Twips place) {
  auto* button = new CaptionButton(caption, parent);
  button->setObjectName(name);
  ui::SetBackColor(button, ui::colour::kYellow);
  button->setCursor(ui::PointingHandCursor());
  ui::PlaceTwips(button, place.left, place.top, place.width, place.height);
  return button;
}

}  // namespace shell
