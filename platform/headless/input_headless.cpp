// The cursor, the pads and message boxes with nobody there. The cursor is where the game
// last put it (a game that re-centres it reads no movement), every pad slot is empty,
// and a box is answered as closing it would be (No to a question, OK to a note), with
// its text on the standard error so that it is not lost. A replay answers each of them
// with what it recorded instead.
#include <windows.h>

#include <xinput.h>

#include <cstdio>

#include "platform/message_box_1250.h"
#include "platform/standin/replay_internal.h"
#include "platform/standin/standin.h"

namespace {

int g_showCount = 0;
LONG g_x = 0, g_y = 0;

int AnswerUnseen(LPCSTR text, LPCSTR caption, UINT type) {
    std::fprintf(stderr, "orvendale: %s: %s\n",
                 orvstandin::Cp1250ToUtf8(caption ? caption : "Error").c_str(),
                 orvstandin::Cp1250ToUtf8(text ? text : "").c_str());
    switch (type & 0xF) {
        case MB_YESNO: return IDNO;
        case MB_OKCANCEL: return IDCANCEL;
        default: return IDOK;
    }
}

}  // namespace

extern "C" {

int ShowCursor(BOOL show) {
    g_showCount += show ? 1 : -1;
    return g_showCount;
}

BOOL GetCursorPos(LPPOINT point) {
    if (point == nullptr) return FALSE;
    orvstandin::PumpEvents();
    point->x = g_x;
    point->y = g_y;
    orvreplay::OnCursor(&point->x, &point->y);
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    orvstandin::PumpEvents();
    g_x = x;
    g_y = y;
    return TRUE;
}

DWORD WINAPI XInputGetState(DWORD userIndex, XINPUT_STATE* state) {
    if (userIndex >= XUSER_MAX_COUNT || state == nullptr) return ERROR_BAD_ARGUMENTS;
    DWORD result = ERROR_DEVICE_NOT_CONNECTED;
    XINPUT_STATE read{};
    orvreplay::OnPad(userIndex, &result, &read);
    if (result == ERROR_SUCCESS) *state = read;
    return result;
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    return orvreplay::OnMessageBox(type, [&] { return AnswerUnseen(text, caption, type); });
}

}  // extern "C"

int MessageBox1250(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return MessageBoxA(owner, text, caption, type);
}
