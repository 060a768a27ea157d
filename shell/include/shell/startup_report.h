// A measuring mode of the program, off unless PELVORA_STARTUP_REPORT is set: it prints the
// milliseconds from `main` to the main window's first paint and the resident memory then;
// when the variable says "screens", it opens every screen once and prints the memory after
// that; "open-at-once" times the first openings of the stock and sale screens tapped as soon
// as the menu shows; "open-prepared" times the screens' preparations after the first paint
// (and the longest the event loop waited meanwhile), then those openings ("-sale" after
// either: the sale screen's alone). Then the program quits. Nothing else of the program changes.
#pragma once

#include <QElapsedTimer>

namespace shell {

class AnaMenu;

// Arms the report on `window` when the variable is set; `sinceMain` started in `main`.
void ArmStartupReport(AnaMenu& window, const QElapsedTimer& sinceMain);

// The process's resident memory in kilobytes (VmRSS), or -1 where the system does not tell.
long ResidentKilobytes();

}  // namespace shell
