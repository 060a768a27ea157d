#include "toolkit/beside_window.h"

#include <QEventLoop>
#include <QTimer>
#include <thread>

namespace toolkit {

bool RunBesideWindow(const std::function<void(const std::atomic<bool>& stop)>& work,
                     const std::function<void()>& tick) {
  std::atomic<bool> stop{false}, finished{false};
  std::thread worker([&] {
    work(stop);
    finished = true;
  });
  // The end is looked for by a timer rather than told by a queued call: the work needs no
  // object of this thread, and a nested loop started meanwhile (a message box) keeps ticking.
  QEventLoop loop;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    if (tick) tick();
    if (finished) loop.quit();
  });
  timer.start(50);
  if (!finished) loop.exec();
  // The loop returned before the end only when the program's loops were told to quit.
  const bool ended = finished;
  if (!ended) stop = true;
  worker.join();
  timer.stop();
  return ended;
}

}  // namespace toolkit
