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

// The screen's clock: the saved lines' time and the guard against a double tap on
// "Satır Sil" read it. Empty: the system's.
using Clock = std::function<QDateTime()>;

void InstallMovementScreen(screens::ScreenHost& host, Clock now = {});

}  // namespace movements
