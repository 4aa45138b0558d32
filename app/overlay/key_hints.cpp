#include "app/overlay/key_hints.h"

#include "platform/where_it_runs.h"

#if ORV_RUNS_IN_PAGE
// The page never sees Escape: Backspace is the way back there, and nothing quits.
const char* ResultsKeysText() { return "SPACE, ENTER OR CLICK: FLY AGAIN     O: OPTIONS"; }
const char* PauseKeysText() { return "P: FLY ON     O: OPTIONS"; }
const char* OptionsKeysText() {
    return "ARROWS: CHOOSE, CHANGE   ENTER: TURN OVER   BACKSPACE: BACK";
}
#else
const char* ResultsKeysText() { return "SPACE, ENTER, CLICK: FLY AGAIN   O: OPTIONS   ESC: QUIT"; }
const char* PauseKeysText() { return "P: FLY ON   O: OPTIONS   ESC: QUIT"; }
const char* OptionsKeysText() { return "ARROWS: CHOOSE, CHANGE   ENTER: TURN OVER   ESC: BACK"; }
#endif

std::string MoreResultsKeysText(bool today, bool allTime, bool race) {
    std::string keys = today ? "D (PAD: LB): TODAY'S FLIGHT" : allTime ? "D (PAD: LB): ALL-TIME FLIGHTS" : "";
    // On a day's results (D goes back to all-time flights) G races that day's best.
    if (race)
        keys += std::string(keys.empty() ? "" : "   ") +
                (allTime ? "G (PAD: RB): RACE THE DAY'S BEST" : "G (PAD: RB): RACE THE WORLD'S BEST");
    return keys;
}

const char* OptionsPadKeysText() { return "PAD: D-PAD OR STICK, A: TURN OVER, B: BACK"; }
