// Where the game runs, for the words it shows about its keys: in a browser's page nothing
// quits (closing the tab ends the game) and Escape belongs to the browser, which gives
// the pointer back with it.
#pragma once

#ifdef __EMSCRIPTEN__
const bool kRunsInPage = true;
#else
const bool kRunsInPage = false;
#endif
