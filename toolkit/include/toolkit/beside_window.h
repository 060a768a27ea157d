// A long work (a backup, a report's file) run on a thread of its own while the window's event
// loop runs, so the window paints and every screen stays usable meanwhile. The call returns
// once the work has ended; nested calls are allowed (each returns after the ones it started).
// Qt Core only; nothing here knows what the work is.
#pragma once

#include <atomic>
#include <functional>

namespace toolkit {

// Runs `work` on a thread of its own and the event loop meanwhile; `tick` runs on the
// calling thread about every 50 ms while the work runs (a caption that counts up). When the
// program is told to end meanwhile (its event loops told to quit), `stop` becomes true for
// the work, which may end early, and the call still waits for its end: it then returns
// false, and the caller, whose window is going, says nothing more. True: the work ended by
// itself.
bool RunBesideWindow(const std::function<void(const std::atomic<bool>& stop)>& work,
                     const std::function<void()>& tick = {});

}  // namespace toolkit
