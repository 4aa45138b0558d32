/*
 * Defines the shell's globals; CentreMouse puts the cursor at half the window size and stores that
 * point in mouseCentre.
 */
#include "app/shell/shell.h"

#include <windows.h>

int screenWidth = 640;
int screenHeight = 480;
int hasFocus = 1;
MouseCentre mouseCentre = {0, 0};

const char kWindowName[] = "Orvendale";

void CentreMouse() {
    SetCursorPos(screenWidth >> 1, screenHeight >> 1);
    mouseCentre.x = screenWidth >> 1;
    mouseCentre.y = screenHeight >> 1;
}
