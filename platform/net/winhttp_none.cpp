// WinHTTP where the program has no network of its own: a check by the rules alone sends
// nothing, and the page sends from its JavaScript. A session cannot be opened, so nothing
// else is ever reached; the rest fail as on handles that do not exist.
#include <winhttp.h>

extern "C" {

HINTERNET WinHttpOpen(LPCWSTR, DWORD, LPCWSTR, LPCWSTR, DWORD) {
    SetLastError(ERROR_WINHTTP_INTERNAL_ERROR);
    return nullptr;
}

HINTERNET WinHttpConnect(HINTERNET, LPCWSTR, INTERNET_PORT, DWORD) {
    SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    return nullptr;
}

HINTERNET WinHttpOpenRequest(HINTERNET, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR*, DWORD) {
    SetLastError(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    return nullptr;
}

BOOL WinHttpSetTimeouts(HINTERNET, int, int, int, int) { return FALSE; }
BOOL WinHttpSendRequest(HINTERNET, LPCWSTR, DWORD, LPVOID, DWORD, DWORD, DWORD_PTR) { return FALSE; }
BOOL WinHttpReceiveResponse(HINTERNET, LPVOID) { return FALSE; }
BOOL WinHttpQueryHeaders(HINTERNET, DWORD, LPCWSTR, LPVOID, LPDWORD, LPDWORD) { return FALSE; }
BOOL WinHttpQueryDataAvailable(HINTERNET, LPDWORD) { return FALSE; }
BOOL WinHttpReadData(HINTERNET, LPVOID, DWORD, LPDWORD) { return FALSE; }
BOOL WinHttpCloseHandle(HINTERNET) { return FALSE; }

}  // extern "C"
