// The customer and stock screens and the incremental search with its pick lists. Called
// once from the main window's constructor: builds the controls of panels 0 and 1 at their
// design places and installs every reaction of the search boxes, the pick lists, the step
// buttons and the two screens. The objects live as long as the main window.
#pragma once

#include "screens/screen_host.h"

namespace records {

void InstallRecordScreens(screens::ScreenHost& host);

}  // namespace records
