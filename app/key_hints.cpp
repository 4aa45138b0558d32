/*
 * Gives the key-hint lines for the results, the pause and the options panel. In the page the
 * Escape-to-quit part is left out, and the options line names Backspace instead; the pad's line is
 * the same everywhere.
 */
#include "app/key_hints.h"

#include "platform/where_it_runs.h"

const char* ResultsKeysText() {
    return kRunsInPage ? "SPACE, ENTER OR CLICK: FLY AGAIN     O: OPTIONS"
                       : "SPACE, ENTER OR CLICK: FLY AGAIN   O: OPTIONS   ESC: QUIT";
}

const char* PauseKeysText() {
    return kRunsInPage ? "P: FLY ON     O: OPTIONS" : "P: FLY ON   O: OPTIONS   ESC: QUIT";
}

const char* OptionsKeysText() {
    // The page never sees Escape: Backspace is the way back there.
    return kRunsInPage ? "ARROWS: CHOOSE, CHANGE   ENTER: TURN OVER   BACKSPACE: BACK"
                       : "ARROWS: CHOOSE, CHANGE   ENTER: TURN OVER   ESC: BACK";
}

const char* OptionsPadKeysText() { return "PAD: D-PAD OR STICK, A: TURN OVER, B: BACK"; }
