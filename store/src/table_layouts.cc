/*
 * Describes the columns of three tables and creates the two database files that hold them when
 * they are absent. Text and Number build the column entries, the table functions assemble them
 * into schemas, and CreateDataFiles passes those to CreateIfMissing.
 */
#include "store/table_layouts.h"

#include <QDir>
#include <QFileInfo>

namespace store {
namespace {

jet::Column Text(const char* name, int chars) {
  // The size is in bytes, two per character: 50 characters give 100, 250 give 500.
  return {name, jet::ColumnType::kText, static_cast<uint16_t>(chars * 2)};
}
jet::Column Number(const char* name, jet::ColumnType type) {
  // Doubles and date-times take 8 bytes. Any type but kLong gets 8 here, so a narrower one needs
  // its own case.
  const uint16_t size = type == jet::ColumnType::kLong ? 4 : 8;
  return {name, type, size, 0x03};  // fixed length, updatable
}
constexpr auto kDouble = jet::ColumnType::kDouble;

jet::Status CreateIfMissing(const QString& path, const std::vector<jet::TableSchema>& tables) {
  // An existing path counts as success without a look inside; tables it lacks are not added here.
  if (QFileInfo::exists(path)) return jet::Status::Ok();
  auto db = jet::Database::Create(path.toStdString(), tables);
  return db.ok() ? jet::Status::Ok() : db.status();
}

}  // namespace

jet::TableSchema DataCariTable() {
  return {"DataCari",
          {Text("CariKod", 50), Text("Unvan", 100), Text("Adres", 250), Text("Gsm", 50),
           Text("Telefon", 50), Text("Yetkili", 50)},
          {},
          0};
}

jet::TableSchema DataStokTable() {
  return {"DataStok",
          {Text("StokKod", 50), Text("StokAd", 100), Number("Maliyet", kDouble),
           Number("Fiyat", kDouble), Number("Adet", kDouble), Number("AlisMiktar", kDouble),
           Number("SatisMiktar", kDouble), Number("Resim", jet::ColumnType::kLong)},
          {},
          0};
}

jet::TableSchema StokHareketTable() {
  return {"StokHareket",
          {Text("CariUnvan", 100), Text("StokAd", 100), Number("Miktar", kDouble),
           Number("Fiyat", kDouble), Number("gFiyat", kDouble), Number("Tutar", kDouble),
           Number("Tarih", jet::ColumnType::kDateTime), Number("Satis", jet::ColumnType::kLong),
           Text("StokKod", 50)},
          {},
          0};
}

jet::Status CreateDataFiles(const QString& folder) {
  const QDir dir(folder);
  // A failure here returns before the second file is tried. If the second fails, the first stays
  // and a later call skips it.
  JET_RETURN_IF_ERROR(CreateIfMissing(dir.filePath(QStringLiteral("DataCari.Mdb")), {DataCariTable()}));
  return CreateIfMissing(dir.filePath(QStringLiteral("DataStok.Mdb")),
                         {DataStokTable(), StokHareketTable()});
}

}  // namespace store
