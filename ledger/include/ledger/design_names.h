// Object names of the account lines' screen's controls (for tests and the pictures), as the
// design names them.
#pragma once

#include <QString>

namespace ledger::names {

inline const QString kCode = QStringLiteral("Text3(0)");       // the account's code
inline const QString kAmount = QStringLiteral("Text3(1)");     // the amount
inline const QString kText = QStringLiteral("Text3(2)");       // the explanation
inline const QString kTitle = QStringLiteral("Label3(1)");     // the account's title
inline const QString kBalance = QStringLiteral("Label3(5)");   // the balance and its side
inline const QString kKind = QStringLiteral("cmd31");          // "Tahsilat" / "Ödeme"
inline const QString kCorrect = QStringLiteral("Cmd3(0)");     // "Düzelt"
inline const QString kNew = QStringLiteral("Cmd3(1)");         // "Yeni Kayıt"
inline const QString kDeleteLine = QStringLiteral("Cmd3(2)");  // "Satır Sil"
inline const QString kGrid = QStringLiteral("CariHarGrid");    // the statement
// Label3(i): 0 " Cari Kod", 2 " Tutar", 3 " Açıklama", 4 " Bakiye".
inline QString Label(int i) { return QStringLiteral("Label3(%1)").arg(i); }

}  // namespace ledger::names
