// The close button of every screen: hides the open panel, the keyboard and both pick lists
// and puts the screens' buttons back to their closed state. Texts, the menu colours,
// CurrentScreen, SearchTarget and KeyTarget stay as they are. Controls that a build leaves
// out are skipped.
#pragma once

namespace screens {
class Form;
}

namespace shell {

void CloseScreen(screens::Form& form);

}  // namespace shell
