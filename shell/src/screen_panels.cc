#include "screen_panels.h"

#include "toolkit/design.h"
#include "toolkit/text_box.h"
#include "toolkit/ui.h"

namespace shell {
namespace {

// The " Arama" label's design name on each panel.
const char* const kSearchLabelNames[6] = {"Label0(6)", "Label1(7)", "Label1(6)",
                                          "Label1(8)", "Label1(9)", "Label1(10)"};

// Panels 2, 3 and 5: a code box of at most 50 characters under its " Cari Kod" label.
void AddCodeBox(QWidget* panel, int screen) {
  toolkit::MakeTextBox(panel, toolkit::Indexed(QStringLiteral("Text%1").arg(screen), 0), {2340, 540, 5145, 660},
              50);
  toolkit::MakeLabel(panel, toolkit::Indexed(QStringLiteral("Label%1").arg(screen), 0),
            QStringLiteral(" Cari Kod"), {240, 540, 2055, 660});
}

void AddExtras(QWidget* panel, int screen) {
  if (screen != 2 && screen != 3 && screen != 5) return;
  AddCodeBox(panel, screen);
  if (screen == 3) {
    toolkit::MakeButton(panel, QStringLiteral("Cmd3(1)"), QStringLiteral("Yeni Kayıt"),
               {7680, 150, 2415, 1065})
        ->setEnabled(false);
    toolkit::MakeButton(panel, QStringLiteral("Cmd3(0)"), QStringLiteral("Düzelt"),
               {10170, 150, 2415, 1065})
        ->setEnabled(false);
  }
}

}  // namespace

ScreenPanel BuildScreenPanel(QWidget* window, int screen) {
  ScreenPanel s;
  s.panel = new QFrame(window);
  s.panel->setObjectName(toolkit::Indexed(QStringLiteral("Frame1"), screen));
  s.panel->setFrameShape(QFrame::NoFrame);
  // The design's white text colour of a panel is that of its own caption, which a
  // borderless panel does not show; the controls on it keep their black text.
  toolkit::SetBackColor(s.panel, toolkit::colour::kPanelDarkRed);
  toolkit::PlaceTwips(s.panel, 0, 0, 15225, 10470);

  s.searchBox = toolkit::MakeTextBox(s.panel, toolkit::Indexed(QStringLiteral("KlvTxt"), screen),
                            {2340, 4590, screen == 0 ? 11835 : 7755, 660}, 100);
  toolkit::MakeLabel(s.panel, QString::fromLatin1(kSearchLabelNames[screen]), QStringLiteral(" Arama"),
            {240, 4590, 2055, 660});
  s.closeButton = toolkit::MakeButton(s.panel, toolkit::Indexed(QStringLiteral("ExitCmd"), screen),
                             QStringLiteral("Kapat"), {12660, 150, 2415, 1065});
  if (screen == 0) s.closeButton->setCursor(Qt::SizeAllCursor);
  AddExtras(s.panel, screen);
  s.panel->hide();
  return s;
}

}  // namespace shell
