#include "clear_text_boxes.h"

#include <QPointer>
#include <QWidget>

#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace screens {

void ClearAllTextBoxes(QWidget* window) {
  // The list is taken first: handlers that run in between may not add boxes to the pass,
  // and a box destroyed meanwhile is skipped.
  QList<QPointer<toolkit::TextBox>> boxes;
  for (toolkit::TextBox* box : window->findChildren<toolkit::TextBox*>()) boxes << box;
  for (const QPointer<toolkit::TextBox>& box : boxes) {
    if (!box) continue;
    box->setText(QString());
    toolkit::LetEventLoopRunOnce();
  }
}

}  // namespace screens
