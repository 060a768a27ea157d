// The design names of the sale and purchase screen's controls, which are their object
// names: the screen holds the pointers, tests find the controls by these names.
#pragma once

#include <QString>

namespace movements::names {

QString Box(int element);    // "Text4(i)": 0 account, 1 item, 2 quantity, 3 price, 4 cost
QString Label(int element);  // "Label4(i)": 0 and 1 the selectors, 5 the amount

inline const QString kDeleteRow = QStringLiteral("Cmd4(0)");  // "Satır Sil"
inline const QString kSave = QStringLiteral("Cmd4(1)");       // "Kaydet"
inline const QString kKind = QStringLiteral("cmd41");         // "Satış" / "Alış"
inline const QString kPicture = QStringLiteral("Picture2");
inline const QString kGrid = QStringLiteral("StokHarGrid");

}  // namespace movements::names
