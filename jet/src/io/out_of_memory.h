// The engine reports by Status and never throws, but the standard library does when an
// allocation fails. CatchOutOfMemory runs a step and turns std::bad_alloc into an
// OutOfMemory status; the engine's public doors and every step whose unwinding would
// leave state half changed (a lock held, a commit half reported) run through it.
#pragma once

#include <new>

#include "jet/status.h"

namespace jet {

// `step` returns a Status or a Result<T>; the message is short enough to need no memory.
template <class Step>
auto CatchOutOfMemory(Step&& step) -> decltype(step()) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    return Status::OutOfMemory("out of memory");
  }
}

}  // namespace jet
