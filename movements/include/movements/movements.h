// The sale and purchase screen, installed once by the main window's constructor onto
// panel 4 of `form`; it also owns the movement grid "StokHarGrid" and its layout file.
#pragma once

namespace ui {
class Form;
}

namespace movements {

void InstallMovementScreen(ui::Form& form);

}  // namespace movements
