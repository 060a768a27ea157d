#include "shell/startup_report.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "screens/screen.h"
#include "shell/ana_menu.h"

namespace shell {
namespace {

const char kVariable[] = "PELVORA_STARTUP_REPORT";

void PrintMemory(const char* when) {
  std::printf("%s_rss_mb %.1f\n", when, ResidentKilobytes() / 1024.0);
}

// Each menu button that opens a screen, clicked in turn, with the events of each handled
// (its paint included) before the next.
void OpenEveryScreen(AnaMenu& window) {
  for (int i = 0; i < AnaMenu::kMenuButtons; ++i) {
    if (!screens::ScreenAt(i)) continue;
    window.menuClick(i);
    QCoreApplication::processEvents();
  }
}

class FirstPaint : public QObject {
 public:
  FirstPaint(AnaMenu& window, const QElapsedTimer& sinceMain, bool everyScreen)
      : QObject(&window), window_(window), sinceMain_(sinceMain), everyScreen_(everyScreen) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // Measured when the paint event arrives, before the window draws itself.
      std::printf("startup_ms %.1f\n", sinceMain_.nsecsElapsed() / 1e6);
      // The rest runs after this paint has finished.
      QTimer::singleShot(0, this, [this] { finish(); });
    }
    return false;
  }

 private:
  void finish() {
    PrintMemory("first_paint");
    if (everyScreen_) {
      OpenEveryScreen(window_);
      PrintMemory("every_screen");
    }
    std::fflush(stdout);
    QCoreApplication::exit(0);
  }

  AnaMenu& window_;
  QElapsedTimer sinceMain_;
  bool everyScreen_;
  bool seen_ = false;
};

}  // namespace

void ArmStartupReport(AnaMenu& window, const QElapsedTimer& sinceMain) {
  if (!qEnvironmentVariableIsSet(kVariable)) return;
  const bool everyScreen = qEnvironmentVariable(kVariable) == QLatin1String("screens");
  window.installEventFilter(new FirstPaint(window, sinceMain, everyScreen));
}

long ResidentKilobytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  }
  return -1;
}

}  // namespace shell
