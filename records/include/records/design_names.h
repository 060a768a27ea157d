// The design names of the customer and stock screens' controls, which are their object
// names: the screens hold the pointers, tests find the controls by these names.
#pragma once

#include <QString>

namespace records::names {

QString CustomerBox(int column);  // "Text0(i)": the box of DataCari's column i
QString StockBox(int column);     // "Text1(i)": the box of DataStok's column i (0 to 3)

inline const QString kCustomerEdit = QStringLiteral("Cmd0(0)");  // "Düzelt"
inline const QString kCustomerNew = QStringLiteral("Cmd0(1)");   // "Yeni Kayıt"
inline const QString kStockEdit = QStringLiteral("Cmd1(0)");     // "Düzelt"
inline const QString kStockNew = QStringLiteral("Cmd1(1)");      // "Kaydet"
inline const QString kQuantity = QStringLiteral("Label1(5)");    // the item's Adet
inline const QString kPicture = QStringLiteral("Picture1");
inline const QString kTakePicture = QStringLiteral("ResimCmd(1)");    // "Resim Çek"
inline const QString kRemovePicture = QStringLiteral("ResimCmd(0)");  // "Resim Sil"
// The name of the stock item taken last; it lies above the customer panel's top edge.
inline const QString kTakenItemName = QStringLiteral("Cursortxt");

}  // namespace records::names
