/*
 * Builds table definitions, rows computed from a row number, and database files in the states that
 * write tests need. Each row function lists its values by position, so its order must follow the
 * columns of the matching table function. Rows depend on nothing but their arguments, so a test
 * can compute the same row again and compare it with what was stored. The in-memory helpers put
 * these together: one fills a new file through a transaction, another breaks off a commit on a
 * file that already has the movement table.
 */
#include "write_test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "jet/fault_file_system.h"

namespace jet::testing {

TempDir::TempDir() {
  static int counter = 0;
  // The process id keeps test programs running side by side apart, and the counter separates the
  // folders within one process.
  dir_ = std::filesystem::temp_directory_path() /
         ("jet-write-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir_);
}

TempDir::~TempDir() {
  // The overload taking an error code reports a failed removal there instead of throwing, which in
  // a destructor would end the program.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

Column MakeColumn(const std::string& name, ColumnType type, uint16_t size) {
  Column c;
  c.name = name;
  c.type = type;
  c.size = size;
  return c;
}

TableSchema EveryTypeTable() {
  TableSchema t;
  t.name = "Her Tür";
  t.columns = {
      MakeColumn("Evet", ColumnType::kBoolean),     MakeColumn("Bayt", ColumnType::kByte),
      MakeColumn("Tamsayı", ColumnType::kInteger),  MakeColumn("Uzun", ColumnType::kLong),
      MakeColumn("Para", ColumnType::kCurrency),    MakeColumn("Tek", ColumnType::kSingle),
      MakeColumn("Çift", ColumnType::kDouble),      MakeColumn("Tarih", ColumnType::kDateTime),
      MakeColumn("Metin", ColumnType::kText, 100),  MakeColumn("Not", ColumnType::kMemo),
      MakeColumn("İkili", ColumnType::kBinary, 20), MakeColumn("Nesne", ColumnType::kOle),
      MakeColumn("Kimlik", ColumnType::kGuid),      MakeColumn("Ondalık", ColumnType::kNumeric)};
  // Applies to the kNumeric column, so that one must stay last in the list; scale 2 agrees with
  // the decimals EveryTypeRow makes.
  t.columns.back().precision = 18;
  t.columns.back().scale = 2;
  return t;
}

std::vector<Value> EveryTypeRow(int n) {
  std::string memo = n % 2 ? std::string() : "kısa not";
  // Runs for odd n alone: 900 numbered pieces give a memo of over 15,000 characters.
  for (int i = 0; n % 2 && i < 900; ++i) memo += "Şükrü Öztürk " + std::to_string(i) + " ";
  Bytes ole(n % 2 ? 9000 : 40);
  // The cast keeps the low 8 bits: for n = 1, byte 37 is 259 + 1 = 260, stored as 4.
  for (size_t i = 0; i < ole.size(); ++i) ole[i] = uint8_t(i * 7 + n);
  Guid g;
  for (int i = 0; i < 16; ++i) g.bytes[i] = uint8_t(i * 16 + n);
  Decimal d;
  d.negative = n % 3 == 0;
  d.scale = 2;
  // The lowest 32 bits come first. With scale 2, n = 3 gives 1237 and a minus sign, so -12.37.
  d.magnitude = {uint32_t(1234 + n), 0, 0};
  // For n from 0 up, the second value stays within 200 to 249 and so fits a byte column. Currency
  // counts ten-thousandths: 62300 is 6.2300.
  return {n % 2 == 0,
          int64_t(200 + n % 50),
          int64_t(-1234 - n),
          int64_t(123456789 + n),
          Currency{62300 + n},
          float(1.5f + n),
          444.555 + n,
          DateTime{45000.5 + n},
          std::string(n % 4 == 0 ? "İĞNE ipliği ışık" : "Çay ve şeker ") + std::to_string(n),
          memo,
          Bytes{1, 2, uint8_t(n + 1)},  // mdbtools stops binary data at a trailing zero byte
          ole,
          g,
          d};
}

TableSchema StockTable() {
  TableSchema t;
  t.name = "DataStok";
  t.columns = {
      MakeColumn("StokKod", ColumnType::kText, 100),  MakeColumn("StokAd", ColumnType::kText, 200),
      MakeColumn("Maliyet", ColumnType::kDouble),     MakeColumn("Fiyat", ColumnType::kDouble),
      MakeColumn("Adet", ColumnType::kDouble),        MakeColumn("AlisMiktar", ColumnType::kDouble),
      MakeColumn("SatisMiktar", ColumnType::kDouble), MakeColumn("Resim", ColumnType::kLong)};
  return t;
}

TableSchema MovementTable() {
  TableSchema t;
  t.name = "StokHareket";
  t.columns = {
      MakeColumn("CariUnvan", ColumnType::kText, 200), MakeColumn("StokAd", ColumnType::kText, 200),
      MakeColumn("Miktar", ColumnType::kDouble),       MakeColumn("Fiyat", ColumnType::kDouble),
      MakeColumn("gFiyat", ColumnType::kDouble),       MakeColumn("Tutar", ColumnType::kDouble),
      MakeColumn("Tarih", ColumnType::kDateTime),      MakeColumn("Satis", ColumnType::kLong),
      MakeColumn("StokKod", ColumnType::kText, 100)};
  return t;
}

std::vector<Value> StockRow(int n, const std::string& name) {
  return {"S" + std::to_string(1000 + n),           name, 10.25 + n, 15.5 + n, double(n), 0.0, 0.0,
          n % 3 ? Value(int64_t(n)) : Value(Null{})};
}

// Quantity times price gives the total, and dates advance one hour per row. For n = 7: quantity 3,
// price 12.5, gFiyat null, total 37.5, 07:00 on the first day, code S1007. Codes repeat after 40
// rows and match those of StockRow(0..39).
std::vector<Value> MovementRow(int n) {
  return {std::string("PERAKENDE SATIŞ"),
          "Ürün " + std::to_string(n % 40),
          double(1 + n % 5),
          12.5,
          n % 7 ? Value(10.0) : Value(Null{}),
          12.5 * (1 + n % 5),
          DateTime{45292.0 + n / 24.0},
          int64_t(n % 2),
          "S" + std::to_string(1000 + n % 40)};
}

TableSchema AccountLineTable() {
  TableSchema t;
  t.name = "CariHareket";
  t.columns = {MakeColumn("CariKod", ColumnType::kText, 100),
               MakeColumn("Tarih", ColumnType::kDateTime), MakeColumn("Tutar", ColumnType::kDouble),
               MakeColumn("Tahsilat", ColumnType::kLong),
               MakeColumn("Aciklama", ColumnType::kText, 200)};
  t.indexes = {Index{"CariKod", false, false, false, {{"CariKod", false}}}};
  return t;
}

// For n = 7: code "Ç-3", day 45007 at seven seconds past midnight, amount 8755.25. Multiples of 3
// share "C001"; multiples of 5 have a null description.
std::vector<Value> AccountLineRow(int n) {
  return {n % 3 == 0 ? std::string("C001") : "Ç-" + std::to_string(n % 4),
          DateTime{45000.0 + n + (n % 86400) / 86400.0}, 1250.75 * n, int64_t(n % 2),
          n % 5 == 0 ? Value{Null{}} : Value{"Tahsilat " + std::to_string(n) + " İşlem"}};
}

std::unique_ptr<Transaction> MustBegin(Database& db) {
  auto tx = db.Begin();
  // EXPECT rather than ASSERT, as the latter returns without a value and cannot be used here.
  // Callers must check for null before using the result.
  EXPECT_TRUE(tx.ok()) << tx.status().ToString();
  return tx.ok() ? std::move(tx).value() : nullptr;
}

void MakeSmallShopFile(MemoryFileSystem& memory, const std::string& path, int items,
                       int movements) {
  auto db = Database::Create(path, {StockTable(), MovementTable()}, &memory);
  ASSERT_TRUE(db.ok()) << db.status().ToString();
  auto tx = MustBegin(**db);
  ASSERT_TRUE(tx);
  for (int n = 0; n < items; ++n) ASSERT_TRUE(tx->Insert("DataStok", StockRow(n, "Ürün")).ok());
  for (int n = 0; n < movements; ++n) ASSERT_TRUE(tx->Insert("StokHareket", MovementRow(n)).ok());
  ASSERT_TRUE(tx->Commit().ok());
}

// Tries stopping points 1 to 99 in turn until one leaves the wanted state, which then stays in
// `memory` for the caller.
bool LeaveInterruptedSave(MemoryFileSystem& memory, const std::string& path) {
  const std::vector<uint8_t> original = memory.Contents(path);
  const std::string folder = path.substr(0, path.rfind('/'));
  for (int64_t n = 1; n < 100; ++n) {
    // Each attempt starts from the same bytes with no journal, so nothing left by the previous one
    // affects this open.
    memory.SetContents(path, original);
    (void)memory.Remove(path + "-journal");
    (void)memory.SyncDirectory(folder);
    FaultFileSystem fault(&memory);
    {
      auto db = Database::Open(path, &fault);
      if (!db.ok()) return false;
      auto tx = (*db)->Begin();
      if (!tx.ok()) return false;
      for (int row = 0; row < 200; ++row) {
        if (!(*tx)->Insert("StokHareket", MovementRow(row)).ok()) return false;
      }
      // Armed after the inserts, so the stop falls in the commit and not in opening or filling the
      // transaction.
      fault.Reset();
      fault.StopAt(n);
      if ((*tx)->Commit().ok()) return false;  // every point tried: none left it so
    }
    memory.Crash(/*unsyncedWritesSurvive=*/true);
    // Both are needed: a journal beside unchanged contents means no overwrite had begun, and
    // changed contents without a journal leave nothing to undo them from.
    if (memory.Exists(path + "-journal") && memory.Contents(path) != original) return true;
  }
  return false;
}

}  // namespace jet::testing
