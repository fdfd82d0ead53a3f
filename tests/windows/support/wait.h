// Waiting for what a test is about to assert. A Windows-side test never waits a fixed time for
// the program it drives: it reads again until it sees what it expects, and the time given only
// bounds a failure, so a slow or busy machine makes the test slower, never wrong.
#pragma once
#include <windows.h>

#include "support/saver_process.h"

namespace plinvar::testing {

// Long enough for a busy machine of two processors to answer a click or draw a window.
inline constexpr DWORD Wait_Ms = 20000;

// Reads `read` until it gives `want` or the time is up, serving this thread's windows between
// reads. Gives the last value read, so that a failed comparison shows what was there instead.
template <class Read, class Want>
auto Wait_For(Read read, const Want& want, DWORD milliseconds = Wait_Ms) {
  const DWORD start = GetTickCount();
  auto seen = read();
  while (!(seen == want) && GetTickCount() - start < milliseconds) {
    Pump_For(20);
    seen = read();
  }
  return seen;
}

// Whether `holds` came true within the time.
template <class Holds>
bool Wait_Until(Holds holds, DWORD milliseconds = Wait_Ms) {
  return Wait_For([&] { return static_cast<bool>(holds()); }, true, milliseconds);
}

}  // namespace plinvar::testing
