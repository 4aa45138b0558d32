// Window classes and windows that exist only as records: created, listed, sent their
// messages and destroyed as on Windows, with nothing on any screen.
#include "platform/headless/headless_internal.h"
#include "platform/standin/replay_internal.h"

using namespace orvheadless;

extern "C" {

WORD RegisterClassExA(const WNDCLASSEXA* wc) { return orvstandin::RegisterWindowClass(wc); }

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR, DWORD style, int, int, int width,
                     int height, HWND, HMENU, HINSTANCE, LPVOID) {
    const WNDCLASSEXA* windowClass = orvstandin::FindWindowClass(className);
    if (windowClass == nullptr || width <= 0 || height <= 0) return nullptr;
    HeadlessWindow* w = new HeadlessWindow();
    w->width = width;
    w->height = height;
    return orvstandin::StartWindow(w, windowClass->lpfnWndProc, style);
}

BOOL DestroyWindow(HWND window) { return orvstandin::EndWindow(window) ? TRUE : FALSE; }

// A window here is never visible, so the state before is always "hidden" (FALSE).
BOOL ShowWindow(HWND, int) { return FALSE; }

BOOL UpdateWindow(HWND window) { return Live(FromHandle(window)) ? TRUE : FALSE; }

// There is no display whose mode could change: a request for a mode fails, as on a
// desktop without that mode, and restoring the desktop succeeds. A replay answers what
// it recorded instead.
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD) {
    return orvreplay::OnDisplayMode(mode == nullptr, [&] {
        return mode == nullptr ? (LONG)DISP_CHANGE_SUCCESSFUL : (LONG)DISP_CHANGE_FAILED;
    });
}

// No display, no modes.
BOOL EnumDisplaySettingsA(LPCSTR, DWORD, DEVMODEA*) { return FALSE; }

}  // extern "C"
