#include "shell/startup_report.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>
#include <cstdio>
#include <optional>

#include "screens/screen.h"
#include "screens/screen_deck.h"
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

// The first opening of the stock screen (menu button 1), then of the sale screen (4), or of
// the sale screen alone, each with its events handled, in milliseconds.
void TimeFirstOpenings(AnaMenu& window, bool saleOnly) {
  for (const auto& [button, name] : {std::pair{1, "stock"}, {4, "sale"}}) {
    if (saleOnly && button != 4) continue;
    QElapsedTimer timer;
    timer.start();
    window.menuClick(button);
    QCoreApplication::processEvents();
    std::printf("%s_first_open_ms %.1f\n", name, timer.nsecsElapsed() / 1e6);
  }
}

class FirstPaint : public QObject {
 public:
  FirstPaint(AnaMenu& window, const QElapsedTimer& sinceMain, QString mode)
      : QObject(&window), window_(window), sinceMain_(sinceMain), mode_(std::move(mode)) {}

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
    if (mode_ == QLatin1String("screens")) {
      OpenEveryScreen(window_);
      PrintMemory("every_screen");
    } else if (mode_.startsWith(QLatin1String("open-at-once"))) {
      // A tap on the menu as soon as it shows: the preparations have not run yet.
      TimeFirstOpenings(window_, saleOnly());
    } else if (mode_.startsWith(QLatin1String("open-prepared"))) {
      return WaitForPreparations();
    }
    Quit();
  }

  // Times the preparations from the first paint to their end, and the longest the event
  // loop waited meanwhile (what a tap then waits at most); then the first openings.
  void WaitForPreparations() {
    QElapsedTimer since;
    since.start();
    auto* turns = new QTimer(this);
    auto longest = std::make_shared<double>(0);
    auto last = std::make_shared<QElapsedTimer>();
    last->start();
    connect(turns, &QTimer::timeout, this, [longest, last] {
      *longest = std::max(*longest, last->nsecsElapsed() / 1e6);
      last->restart();
    });
    turns->start(0);
    window_.deck().prepareAhead([this, since, turns, longest, last] {
      *longest = std::max(*longest, last->nsecsElapsed() / 1e6);
      turns->stop();
      std::printf("prepare_ms %.1f\nprepare_longest_wait_ms %.1f\n", since.nsecsElapsed() / 1e6,
                  *longest);
      TimeFirstOpenings(window_, saleOnly());
      Quit();
    });
  }

  bool saleOnly() const { return mode_.endsWith(QLatin1String("-sale")); }

  static void Quit() {
    std::fflush(stdout);
    QCoreApplication::exit(0);
  }

  AnaMenu& window_;
  QElapsedTimer sinceMain_;
  QString mode_;
  bool seen_ = false;
};

}  // namespace

void ArmStartupReport(AnaMenu& window, const QElapsedTimer& sinceMain) {
  if (!qEnvironmentVariableIsSet(kVariable)) return;
  window.installEventFilter(new FirstPaint(window, sinceMain, qEnvironmentVariable(kVariable)));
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
