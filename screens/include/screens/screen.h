// The six screens of the main window and its two pick lists, by name. A screen's value is
// the index the design gives it: element n of the per-screen control arrays (panel
// Frame1(n), search box KlvTxt(n), close button ExitCmd(n)) and the menu button that opens it.
#pragma once

#include <array>
#include <optional>

namespace screens {

enum class Screen {
  kCustomers = 0,         // "Cari Açma": customer accounts
  kStockItems = 1,        // "Stok Açma": stock items
  kReports = 2,           // "Raporlar"
  kAccountMovements = 3,  // "Cari Hareket Tahsilat Ödeme ": collections and payments
  kStockMovements = 4,    // "Stok Hareket Satış / Alış": sales and purchases
  kCarriedOverStock = 5,  // "Devir Stok Girişi"
};

inline constexpr int kScreenCount = 6;
inline constexpr std::array<Screen, kScreenCount> kAllScreens{
    Screen::kCustomers,        Screen::kStockItems,     Screen::kReports,
    Screen::kAccountMovements, Screen::kStockMovements, Screen::kCarriedOverStock};

constexpr int IndexOf(Screen screen) { return static_cast<int>(screen); }

// The screen of design index `index`; nothing for anything else (the menu's buttons 6 and 7
// open no screen).
constexpr std::optional<Screen> ScreenAt(int index) {
  if (index < 0 || index >= kScreenCount) return std::nullopt;
  return static_cast<Screen>(index);
}

// The two data-bound pick lists: CariDBList shows DataCari, StokDBList shows DataStok.
enum class ListKind { kAccounts, kStockItems };

// A pick list's two step buttons.
enum class Step { kPrevious = 0, kNext = 1 };

}  // namespace screens
