// The sale and purchase screen, installed once by the main window's constructor onto
// panel 4 of `host` (controls named "Text4(0)".."Text4(4)", "Label4(0)".."Label4(6)",
// "Cmd4(0)", "Cmd4(1)", "cmd41", "Picture2", "StokHarGrid"). It registers an open hook (the
// amount back to "0 " when screen 4 opens) and an activation hook (the grid layout file
// "StokHarGrid.Dat" of the application folder applied at every activation).
//
// The stock item a line names needs no call from the take: when the take fills "Text4(1)"
// (DataStok standing on the item taken), the box's change handler remembers that record
// set and position; clearing the box, a save and the close button forget it.
#pragma once

namespace screens {
class ScreenHost;
}

namespace movements {

void InstallMovementScreen(screens::ScreenHost& host);

}  // namespace movements
