// The performance counter and the millisecond clock over the machine's monotonic clock,
// in nanoseconds. A replay answers with what it recorded instead.
#include <windows.h>

#include <time.h>

#include "platform/msclock.h"
#include "platform/standin/replay_internal.h"
#include "platform/standin/standin.h"

namespace orvstandin {

uint64_t NativeCounter() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint64_t)t.tv_sec * 1000000000u + (uint64_t)t.tv_nsec;
}

uint64_t NativeCounterFrequency() { return 1000000000u; }

}  // namespace orvstandin

extern "C" {

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (count == nullptr) return FALSE;
    int64_t ticks = (int64_t)orvstandin::NativeCounter();
    orvreplay::OnCounter(&ticks);
    count->QuadPart = ticks;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (frequency == nullptr) return FALSE;
    int64_t hz = (int64_t)orvstandin::NativeCounterFrequency();
    orvreplay::OnFrequency(&hz);
    frequency->QuadPart = hz;
    return TRUE;
}

}  // extern "C"

long MillisecondClock() {
    static const uint64_t start = orvstandin::NativeCounter();
    long ms = (long)((orvstandin::NativeCounter() - start) / 1000000u);
    orvreplay::OnMilliseconds(&ms);
    return ms;
}
