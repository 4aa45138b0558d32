// Shared state of the stand-in without a display. Private to platform/headless.
//
// This stand-in is for checking a replay by the game's rules alone, on any machine: a
// server, a container, a test without an X server. Every Win32 call the game makes is
// here and keeps its meaning, but nothing is shown, heard or read from a person: a window
// is a record in the list, a GL context draws nowhere (gl_none.cpp), the cursor stays
// where the game puts it, no pad is connected, a message box is answered as closing it
// would, and no sound device exists. What a replay recorded (the clocks, the messages,
// the answers) comes from the replay session, as on every stand-in.
#pragma once

#include <windows.h>

#include "platform/standin/standin.h"

namespace orvheadless {

struct HeadlessWindow : orvstandin::Window {
    int width = 0, height = 0;
    bool hasDc = false;
    bool pixelFormatSet = false;
};

inline HeadlessWindow* FromHandle(HWND window) {
    return static_cast<HeadlessWindow*>(orvstandin::FromHandle(window));
}
inline HeadlessWindow* FromDc(HDC dc) { return FromHandle(reinterpret_cast<HWND>(dc)); }
inline HDC ToDc(HeadlessWindow* w) { return reinterpret_cast<HDC>(orvstandin::ToHandle(w)); }
inline bool Live(HeadlessWindow* w) { return w != nullptr && !w->destroyed; }

}  // namespace orvheadless
