// The design names of the controls the host of the screens lays down, which are their
// object names: code holds the pointers, tests find the controls by these names.
#pragma once

#include <QString>

#include "screens/screen.h"

namespace screens::names {

QString Panel(Screen screen);                  // "Frame1(n)"
QString SearchBox(Screen screen);              // "KlvTxt(n)"
QString SearchLabel(Screen screen);            // the " Arama" label: "Label0(6)", "Label1(7)", ...
QString CloseButton(Screen screen);            // "ExitCmd(n)"
QString Key(int element);                      // a key of the on-screen keyboard: "Label8(i)"
QString List(ListKind list);                   // "CariDBList", "StokDBList"
QString StepButton(ListKind list, Step step);  // "UpCmd0(0)" .. "UpCmd1(1)"

inline const QString kKeyboard = QStringLiteral("PeronKlv");
inline const QString kNotice = QStringLiteral("Bildirim");  // the line of news over a screen

}  // namespace screens::names
