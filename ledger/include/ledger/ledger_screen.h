// The account lines' screen (panel 3, "Cari Hareket Tahsilat Ödeme"): an account taken from
// the customer list, its collections and payments stored, corrected and deleted, and its
// statement and balance below (account_rules.h counts them).
#pragma once

#include <QDateTime>
#include <functional>

namespace screens {
class ScreenHost;
}  // namespace screens

namespace ledger {

// The moment a line is saved with; empty: the system clock. Tests give their own.
using Clock = std::function<QDateTime()>;

// Builds the screen's controls on the host's panel 3 and installs its hooks.
void InstallLedgerScreen(screens::ScreenHost& host, Clock now = {});

}  // namespace ledger
