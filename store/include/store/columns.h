// The tables' columns by ordinal, in the order the data files keep them (the table
// layouts define the tables with their columns in this order), and by name for the places
// that need a name: orders, filters, the column a pick list shows. Screens read and write
// most columns by these ordinals.
#pragma once

#include <QString>

namespace store {

// DataCari in DataCari.Mdb: the customer accounts.
namespace cari {
inline constexpr int kCariKod = 0;  // account code
inline constexpr int kUnvan = 1;    // account title
inline constexpr int kAdres = 2;
inline constexpr int kGsm = 3;
inline constexpr int kTelefon = 4;
inline constexpr int kYetkili = 5;  // the person in charge
inline constexpr int kColumnCount = 6;
inline const QString kTable = QStringLiteral("DataCari");
inline const QString kCariKodName = QStringLiteral("CariKod");
inline const QString kUnvanName = QStringLiteral("Unvan");
}  // namespace cari

// DataStok in DataStok.Mdb: the stock items with their running totals.
namespace stok {
inline constexpr int kStokKod = 0;      // item code
inline constexpr int kStokAd = 1;       // item name
inline constexpr int kMaliyet = 2;      // unit cost
inline constexpr int kFiyat = 3;        // unit price
inline constexpr int kAdet = 4;         // quantity on hand
inline constexpr int kAlisMiktar = 5;   // quantity bought so far
inline constexpr int kSatisMiktar = 6;  // quantity sold so far
inline constexpr int kResim = 7;        // number of the item's picture file, 0 for none
inline constexpr int kColumnCount = 8;
inline const QString kTable = QStringLiteral("DataStok");
inline const QString kStokKodName = QStringLiteral("StokKod");
inline const QString kStokAdName = QStringLiteral("StokAd");
}  // namespace stok

// StokHareket in DataStok.Mdb: one row per sale or purchase line.
namespace stokhareket {
inline constexpr int kCariUnvan = 0;  // the account's title
inline constexpr int kStokAd = 1;     // the item's name
inline constexpr int kMiktar = 2;     // quantity
inline constexpr int kFiyat = 3;      // unit price
inline constexpr int kGFiyat = 4;     // unit cost
inline constexpr int kTutar = 5;      // amount
inline constexpr int kTarih = 6;      // date and time of the save
inline constexpr int kSatis = 7;      // 1 a sale, 0 a purchase
inline constexpr int kStokKod = 8;    // the item's code
inline constexpr int kColumnCount = 9;
inline const QString kTable = QStringLiteral("StokHareket");
inline const QString kStokKodName = QStringLiteral("StokKod");
inline const QString kCariUnvanName = QStringLiteral("CariUnvan");
inline const QString kTarihName = QStringLiteral("Tarih");
}  // namespace stokhareket

// CariHareket in DataCari.Mdb: one row per collection from or payment to an account. A shop's
// file made before it lacks the table until its first line is saved.
namespace carihareket {
inline constexpr int kCariKod = 0;   // the account's code
inline constexpr int kTarih = 1;     // date and time of the save
inline constexpr int kTutar = 2;     // amount
inline constexpr int kTahsilat = 3;  // 1 a collection, 0 a payment
inline constexpr int kAciklama = 4;  // explanation
inline constexpr int kColumnCount = 5;
inline const QString kTable = QStringLiteral("CariHareket");
inline const QString kCariKodName = QStringLiteral("CariKod");
inline const QString kTarihName = QStringLiteral("Tarih");
}  // namespace carihareket

}  // namespace store
