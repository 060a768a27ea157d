// A sale or purchase line on the server: one transaction adds the StokHareket row and moves
// the item's totals by the amount in the item's row itself (SatisMiktar or AlisMiktar grows,
// Adet falls or rises, in one UPDATE, no value counting as 0), so tills selling the same item
// at once lose none of each other's quantities. The save's id goes into pelvora_kayit in the
// same transaction: when the connection drops with the outcome unknown, the id is looked up
// after reconnecting and the save is said to have landed or not, and a save sent again with
// the same id is never stored twice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jet/status.h"
#include "jet/row_id.h"
#include "jet/value.h"
#include "pgsql/connection.h"

namespace pgsql {

struct SaleLine {
  std::string saveId;                // NewSaveId(), made once for the line, kept for a retry
  std::vector<jet::Value> movement;  // the StokHareket row, in its columns' order
  jet::RowId item;                   // the DataStok row whose totals move
  double quantity = 0;
  bool sale = true;        // false: a purchase
  jet::Value cost, price;  // written over the item's Maliyet and Fiyat
};

enum class SaveOutcome {
  kSaved,     // committed (also when the connection dropped after the commit)
  kNotSaved,  // nothing of it is on the server; `message` says why
  kUnknown,   // the server could not be asked again: ResolveSave once it is back
};

struct SaveResult {
  SaveOutcome outcome = SaveOutcome::kNotSaved;
  std::string message;  // Turkish: why not saved, or that it landed despite the lost connection
};

// A save id no other save of any till has: 128 random bits as hex.
std::string NewSaveId();

SaveResult SaveSale(Connection& connection, const SaleLine& line);

// Whether the save with this id is on the server (reconnecting first when needed).
jet::Result<bool> SaveLanded(Connection& connection, const std::string& saveId);
// The outcome of a save whose reply was lost, in the words SaveSale uses.
SaveResult ResolveSave(Connection& connection, const std::string& saveId);

}  // namespace pgsql
