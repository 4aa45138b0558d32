// What the keys do, as the results, the pause and the options panel say it: in the words
// of where the game runs (in a page nothing quits, and Escape is the browser's).
#pragma once

#include <string>

const char* ResultsKeysText();
const char* PauseKeysText();
const char* OptionsKeysText();
// Under the results' keys: D for today's flight (or back to all-time flights), G to race
// the world's best (on a day's results, the day's best) when a world board is set; "" for
// neither.
std::string MoreResultsKeysText(bool today, bool allTime, bool race);
// The pad's keys on the panel, on a line of their own.
const char* OptionsPadKeysText();
