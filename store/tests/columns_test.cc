// The ordinals the screens read and write by stand where the table layouts put the columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/columns.h"
#include "store/table_layouts.h"

namespace store {
namespace {

// One table to check: its layout, the ordinal constants paired with the names they stand for, and
// the expected number of columns.
struct Case {
  jet::TableSchema table;
  std::vector<std::pair<int, std::string>> columns;  // ordinal, name
  int count;
};

// Code that goes by ordinal would quietly reach another column if a layout moved one; comparing
// the name at each ordinal shows such a move.
TEST(Columns, OrdinalsAndNamesMatchTheTableLayouts) {
  const Case cases[] = {
      {DataCariTable(),
       {{cari::kCariKod, "CariKod"},
        {cari::kUnvan, "Unvan"},
        {cari::kAdres, "Adres"},
        {cari::kGsm, "Gsm"},
        {cari::kTelefon, "Telefon"},
        {cari::kYetkili, "Yetkili"}},
       cari::kColumnCount},
      {DataStokTable(),
       {{stok::kStokKod, "StokKod"},
        {stok::kStokAd, "StokAd"},
        {stok::kMaliyet, "Maliyet"},
        {stok::kFiyat, "Fiyat"},
        {stok::kAdet, "Adet"},
        {stok::kAlisMiktar, "AlisMiktar"},
        {stok::kSatisMiktar, "SatisMiktar"},
        {stok::kResim, "Resim"}},
       stok::kColumnCount},
      {StokHareketTable(),
       {{stokhareket::kCariUnvan, "CariUnvan"},
        {stokhareket::kStokAd, "StokAd"},
        {stokhareket::kMiktar, "Miktar"},
        {stokhareket::kFiyat, "Fiyat"},
        {stokhareket::kGFiyat, "gFiyat"},
        {stokhareket::kTutar, "Tutar"},
        {stokhareket::kTarih, "Tarih"},
        {stokhareket::kSatis, "Satis"},
        {stokhareket::kStokKod, "StokKod"}},
       stokhareket::kColumnCount},
  };
  for (const Case& c : cases) {
    // Ordinals repeat from table to table, so a failure needs the table's name beside it.
    SCOPED_TRACE(c.table.name);
    // ASSERT ends the test on a wrong count, before at() could throw for an ordinal past the end.
    // A column added to a layout without raising its constant fails here.
    ASSERT_EQ(static_cast<int>(c.table.columns.size()), c.count);
    for (const auto& [ordinal, name] : c.columns) {
      EXPECT_EQ(c.table.columns.at(ordinal).name, name) << ordinal;
    }
  }
  // These name constants stand apart from the ordinals, so the loop does not cover them.
  EXPECT_EQ(cari::kTable, "DataCari");
  EXPECT_EQ(cari::kUnvanName, "Unvan");
  EXPECT_EQ(stok::kTable, "DataStok");
  EXPECT_EQ(stok::kStokAdName, "StokAd");
  EXPECT_EQ(stokhareket::kTable, "StokHareket");
}

}  // namespace
}  // namespace store
