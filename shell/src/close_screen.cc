#include "close_screen.h"

#include <QAbstractButton>
#include <QLabel>

#include "screens/form.h"
#include "screens/pick_list.h"
#include "toolkit/ui.h"

namespace shell {

void CloseScreen(screens::Form& form) {
  screens::FormState& state = form.state();
  if (QWidget* panel = form.panel(static_cast<int>(state.CurrentScreen))) panel->hide();
  form.keyboardPanel()->hide();
  form.cariList().hide();
  // The stock list goes too: on the movement screen it can be up while "Kapat" shows (a
  // stock hit, then an account miss), and it would stay over the menu.
  form.stokList().hide();
  for (const char* name : {"Cmd0(0)", "Cmd0(1)", "Cmd1(0)", "Cmd1(1)"})
    if (QWidget* w = form.control(QString::fromLatin1(name))) w->setEnabled(false);
  for (const char* name : {"UpCmd0(0)", "UpCmd0(1)", "UpCmd1(0)", "UpCmd1(1)"})
    if (QWidget* w = form.control(QString::fromLatin1(name))) w->hide();
  if (auto* toggle = form.control<QAbstractButton>(QStringLiteral("cmd41")))
    toggle->setText(QStringLiteral("Satış"));
  if (QWidget* w = form.control(QStringLiteral("Label4(0)"))) toolkit::SetBackColor(w, toolkit::colour::kGreen);
  if (QWidget* w = form.control(QStringLiteral("Label4(1)"))) toolkit::SetBackColor(w, toolkit::colour::kYellow);
  state.FocusedField = 0;
  if (auto* picture = form.control<QLabel>(QStringLiteral("Picture1"))) picture->clear();
}

}  // namespace shell
