// Where the game runs, for the words it shows about its keys: in a browser's page nothing
// quits (closing the tab ends the game) and Escape belongs to the browser, which gives
// the pointer back with it. A macro, so that the desktop's words are not even in the
// page's program (its test looks for them there).
#pragma once

#ifdef __EMSCRIPTEN__
#define ORV_RUNS_IN_PAGE 1
#else
#define ORV_RUNS_IN_PAGE 0
#endif
const bool kRunsInPage = ORV_RUNS_IN_PAGE != 0;
