// The sale and purchase screen, installed once onto the movement screen's panel of `host`
// (its controls' names: movements/design_names.h). It answers the host's announcements: a
// take on this screen fills the account or the item (and remembers the item the line names),
// a search disables its two buttons; and its hooks: closing any screen puts its toggle and
// selectors back, opening it resets the amount to "0 ", and every activation applies the
// grid layout file "StokHarGrid.Dat" of the application folder.
#pragma once

#include <QDateTime>
#include <functional>

namespace screens {
class ScreenHost;
}  // namespace screens

namespace movements {

// The screens' clock: the saved lines' time and the guard against a double tap on
// "Satır Sil" read it. Empty: the system's.
using Clock = std::function<QDateTime()>;

void InstallMovementScreen(screens::ScreenHost& host, Clock now = {});

// The count screen ("Devir Stok Girişi"), installed once onto its panel of `host`: it lays
// its own controls there (Text5(0) the item's code, Text5(1) the count, "Kaydet", the
// item's movement grid), takes an item from the stock list its search box drives, and
// stores a count as one movement that brings the item's quantity on hand to it; `now`
// times the movement. Every activation applies "StokHarGrid.Dat" to its grid too.
void InstallCountScreen(screens::ScreenHost& host, Clock now = {});

}  // namespace movements
