// The calling thread's last error code, kept per thread as Win32 keeps it: the board
// sender's thread and the game's never see each other's.
#include <windows.h>

namespace {
thread_local DWORD lastError = 0;
}

extern "C" {

DWORD GetLastError(void) { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

}  // extern "C"
