// A long work beside the window: the window's event loop runs while it works, and a program
// told to end meanwhile tells the work to stop and still waits for its end.
#include "toolkit/beside_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <thread>

namespace toolkit {
namespace {

using namespace std::chrono_literals;

TEST(RunBesideWindowTest, TheWindowsTimersAndTicksRunWhileTheWorkWaitsForThem) {
  std::atomic<bool> tapped{false};
  // What the window does meanwhile (a tap), which alone lets the work end.
  QTimer tap;
  QObject::connect(&tap, &QTimer::timeout, [&] { tapped = true; });
  tap.start(100);
  int ticks = 0;
  bool stopSeen = true;
  const bool ended = RunBesideWindow(
      [&](const std::atomic<bool>& stop) {
        while (!tapped) std::this_thread::sleep_for(2ms);
        stopSeen = stop;
      },
      [&] { ++ticks; });
  EXPECT_TRUE(ended);
  EXPECT_TRUE(tapped);
  EXPECT_GT(ticks, 0);
  EXPECT_FALSE(stopSeen);
}

TEST(RunBesideWindowTest, AProgramToldToEndStopsTheWorkAndWaitsForItsEnd) {
  bool ended = true, workWholeAtReturn = false;
  std::atomic<bool> workWhole{false};
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(100, [] { QCoreApplication::quit(); });
    ended = RunBesideWindow([&](const std::atomic<bool>& stop) {
      while (!stop) std::this_thread::sleep_for(2ms);
      std::this_thread::sleep_for(100ms);  // what it has started, finished
      workWhole = true;
    });
    workWholeAtReturn = workWhole;
  });
  QCoreApplication::exec();
  EXPECT_FALSE(ended);
  EXPECT_TRUE(workWholeAtReturn);
}

}  // namespace
}  // namespace toolkit
