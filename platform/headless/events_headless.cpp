// No person is there to make events: the message queue holds what the game posts to
// itself and what a replay serves. A wait with nothing to wait for returns at once
// rather than sleep for good; the game's loop then looks again.
#include <time.h>

#include "platform/standin/standin.h"

namespace orvstandin {

// Pumps count from the first window on, as on the other stand-ins, so that a replay's
// pumps line up with the recording's.
bool NativeEventsReady() { return !Windows().empty(); }

void PumpNativeEvents() {}

void WaitNativeEvent(int) {}

DWORD NativeMessageTime() { return (DWORD)(NativeCounter() / 1000000u); }

void SleepMilliseconds(unsigned milliseconds) {
    timespec t;
    t.tv_sec = milliseconds / 1000u;
    t.tv_nsec = (long)(milliseconds % 1000u) * 1000000L;
    nanosleep(&t, nullptr);
}

}  // namespace orvstandin
