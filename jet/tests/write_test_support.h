// Shared pieces of the write tests: a temporary folder, a table of every column type with
// one row of every type, and the shop tables Pelvora keeps.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "jet/database.h"
#include "jet/memory_file_system.h"

namespace jet::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  std::string File(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

Column MakeColumn(const std::string& name, ColumnType type, uint16_t size = 0);
TableSchema EveryTypeTable();
std::vector<Value> EveryTypeRow(int n);  // distinct per n; long memo and OLE for odd n
TableSchema StockTable();                // DataStok's columns
TableSchema MovementTable();             // StokHareket's columns
std::vector<Value> StockRow(int n, const std::string& name);
std::vector<Value> MovementRow(int n);
// CariHareket, an account's collections and payments: a table added to a file that exists,
// with a plain index on CariKod; rows n share their code with every third or fourth.
TableSchema AccountLineTable();
std::vector<Value> AccountLineRow(int n);
// Begin that fails the test (and returns null) when no transaction can be had.
std::unique_ptr<Transaction> MustBegin(Database& db);
// Creates at `path` a stock file (StockTable and MovementTable) holding StockRow(0..items-1,
// "Ürün") and MovementRow(0..movements-1), saved in one transaction; fails the test if not.
void MakeSmallShopFile(MemoryFileSystem& memory, const std::string& path, int items, int movements);
// Leaves the file at `path` (holding MovementTable) as a power cut in the middle of a save
// leaves it: the journal synced, the file partly overwritten. False when it could not.
bool LeaveInterruptedSave(MemoryFileSystem& memory, const std::string& path);

}  // namespace jet::testing
