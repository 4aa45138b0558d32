// Engine.log: the start-up progress log in the working directory. Each write opens,
// appends and closes the file, so every line is on disk when the call returns. A log
// that cannot be opened (a read-only folder) simply loses the line.
#pragma once

void StartLog();
// From here on nothing is written: a check of a replay by its rules alone leaves the
// folder it runs in as it found it.
void SilenceLog();
void LogLine(const char* text);
