/*
 * Saves one sale or purchase line so that a repeat or a dropped connection does not store it
 * twice. SaveSale writes the save id, the movement row and the stock totals in one transaction, so
 * the id's presence in pelvora_kayit stands for all three. If the connection is lost at COMMIT,
 * ResolveSave looks for the id through SaveLanded, which reconnects, and answers kUnknown when it
 * cannot ask. A retry must therefore reuse the same saveId.
 */
#include "pgsql/sale.h"

#include <random>

#include "pgsql/program_tables.h"
#include "pgsql/table_rows.h"
#include "sql_values.h"

namespace pgsql {
namespace {

constexpr char kLandedAfterLoss[] =
    "Bağlantı kayıt sırasında koptu; sunucuya yeniden bağlanıldı: kayıt yapılmış.";
constexpr char kNotLandedAfterLoss[] =
    "Bağlantı kayıt sırasında koptu; sunucuya yeniden bağlanıldı: kayıt yapılmamış, yeniden "
    "kaydedin.";

jet::Status InsertMovement(Connection& connection, const SaleLine& line) {
  const jet::TableSchema* table = FindProgramTable("StokHareket");
  if (table == nullptr || line.movement.size() != table->columns.size()) {
    return jet::Status::InvalidArgument("Hareket satırı StokHareket tablosuna uymuyor.");
  }
  return InsertRows(connection, *table, {line.movement});
}

// A sale of 3 takes SatisMiktar from 10 to 13 and Adet from 7 to 4; a purchase raises AlisMiktar
// and Adet alike. Null totals count as 0, and $2 serves both columns.
jet::Status MoveTotals(Connection& connection, const SaleLine& line) {
  auto cost = ToParam(line.cost);
  auto price = ToParam(line.price);
  if (!cost.ok()) return cost.status();
  if (!price.ok()) return price.status();
  // Adet follows the same amount in the same statement, from the row as it stands under its
  // lock: never a value read earlier and written back.
  const std::string total = line.sale ? "\"SatisMiktar\"" : "\"AlisMiktar\"";
  const std::string sql = "UPDATE \"DataStok\" SET " + total + " = COALESCE(" + total +
                          ", 0) + $2, \"Adet\" = COALESCE(\"Adet\", 0) " + (line.sale ? "-" : "+") +
                          " $2, \"Maliyet\" = $3, \"Fiyat\" = $4 WHERE pelvora_id = $1";
  auto result = connection.Exec(
      sql, {std::to_string(IdOf(line.item)), *ToParam(jet::Value(line.quantity)), *cost, *price});
  if (!result.ok()) return result.status();
  if (result->Affected() != 1) {
    return jet::Status::NotFound("Stok kaydı başka bir yerde silinmiş; satır kaydedilmedi.");
  }
  return jet::Status::Ok();
}

}  // namespace

std::string NewSaveId() {
  std::random_device random;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  // Four 32-bit draws give 128 bits, written as 32 hex digits, low byte first: 0x12345678 becomes
  // 78563412.
  for (int i = 0; i < 4; ++i) {
    const uint32_t bits = random();
    for (int shift = 0; shift < 32; shift += 8) {
      id += kHex[(bits >> (shift + 4)) & 15];
      id += kHex[(bits >> shift) & 15];
    }
  }
  return id;
}

SaveResult SaveSale(Connection& connection, const SaleLine& line) {
  // Nothing has been sent yet, so replacing a dead connection here cannot repeat any work.
  if (connection.Lost()) {
    if (auto s = connection.Reconnect(); !s.ok()) return {SaveOutcome::kNotSaved, s.message()};
  }
  jet::Status status = connection.Run("BEGIN");
  if (status.ok()) {
    // Goes first so that a repeated id stops the save before the movement or the totals are
    // touched. The violation also aborts the transaction, hence the ROLLBACK.
    status = connection.Run("INSERT INTO pelvora_kayit (kayit) VALUES ($1)", {line.saveId});
    if (status.code() == jet::Code::kConstraint) {
      (void)connection.Run("ROLLBACK");
      return {SaveOutcome::kSaved, "Bu satır daha önce kaydedilmiş; yeniden kaydedilmedi."};
    }
  }
  if (status.ok()) status = InsertMovement(connection, line);
  if (status.ok()) status = MoveTotals(connection, line);
  if (!status.ok()) {
    // Before the commit was sent, a dropped connection rolls the transaction back.
    if (!connection.Lost()) (void)connection.Run("ROLLBACK");
    return {SaveOutcome::kNotSaved, "Kaydedilmedi: " + status.message()};
  }
  status = connection.Run("COMMIT");
  if (status.ok()) return {SaveOutcome::kSaved, ""};
  // The session still stands, so the server answered and refused the commit: the outcome is known.
  // Otherwise the commit may have landed before its reply was lost.
  if (!connection.Lost()) return {SaveOutcome::kNotSaved, "Kaydedilmedi: " + status.message()};
  return ResolveSave(connection, line.saveId);
}

jet::Result<bool> SaveLanded(Connection& connection, const std::string& saveId) {
  if (connection.Lost()) {
    if (auto s = connection.Reconnect(); !s.ok()) return s;
  }
  auto result = connection.Exec("SELECT 1 FROM pelvora_kayit WHERE kayit = $1", {saveId});
  if (!result.ok()) return result.status();
  return result->rows() == 1;
}

SaveResult ResolveSave(Connection& connection, const std::string& saveId) {
  const auto landed = SaveLanded(connection, saveId);
  if (!landed.ok()) {
    return {SaveOutcome::kUnknown,
            "Bağlantı kayıt sırasında koptu ve sunucuya yeniden bağlanılamadı (" +
                connection.server() +
                "); kaydın yapılıp yapılmadığı sunucu dönünce denetlenecek. Satırı yeniden "
                "girmeyin."};
  }
  return *landed ? SaveResult{SaveOutcome::kSaved, kLandedAfterLoss}
                 : SaveResult{SaveOutcome::kNotSaved, kNotLandedAfterLoss};
}

}  // namespace pgsql
