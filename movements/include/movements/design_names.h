// The design names of the controls of the sale and purchase screen and of the count screen,
// which are their object names: the screens hold the pointers, tests find the controls by
// these names.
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

// The count screen (screen 5, "Devir Stok Girişi").
QString CountBox(int element);    // "Text5(i)": 0 the item's code, 1 the counted quantity
QString CountLabel(int element);  // "Label5(i)": 1 the name, 3 the quantity on hand, 5 totals

inline const QString kCountSave = QStringLiteral("Cmd5(1)");       // "Kaydet"
inline const QString kCountGrid = QStringLiteral("StokHarGrid5");  // the item's movements

}  // namespace movements::names
