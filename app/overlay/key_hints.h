// What the keys do, as the results, the pause and the options panel say it: in the words
// of where the game runs (in a page nothing quits, and Escape is the browser's).
#pragma once

const char* ResultsKeysText();
const char* PauseKeysText();
const char* OptionsKeysText();
// Under the results' keys, when a world board is set.
const char* RaceKeysText();
// The pad's keys on the panel, on a line of their own.
const char* OptionsPadKeysText();
