#include "screen_panels.h"

#include "screens/design_names.h"
#include "toolkit/design.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace screens {

ScreenPanel BuildScreenPanel(QWidget* window, Screen screen) {
  ScreenPanel s;
  s.panel = new QFrame(window);
  s.panel->setObjectName(names::Panel(screen));
  s.panel->setFrameShape(QFrame::NoFrame);
  // The design's white text colour of a panel is that of its own caption, which a
  // borderless panel does not show; the controls on it keep their black text.
  toolkit::SetBackColor(s.panel, toolkit::colour::kPanelDarkRed);
  toolkit::PlaceTwips(s.panel, 0, 0, 15225, 10470);

  const bool customers = screen == Screen::kCustomers;
  s.searchBox = toolkit::MakeTextBox(s.panel, names::SearchBox(screen),
                                     {2340, 4590, customers ? 11835 : 7755, 660}, 100);
  toolkit::MakeLabel(s.panel, names::SearchLabel(screen), QStringLiteral(" Arama"),
                     {240, 4590, 2055, 660});
  s.closeButton = toolkit::MakeButton(s.panel, names::CloseButton(screen), QStringLiteral("Kapat"),
                                      {12660, 150, 2415, 1065});
  if (customers) s.closeButton->setCursor(Qt::SizeAllCursor);
  s.panel->hide();
  return s;
}

}  // namespace screens
