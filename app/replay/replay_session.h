// The application's side of record and replay: starts the platform layer's session (the
// launch says which) with what the file must know about this game (window size, the data
// files' hash, the steering), hands down a digest of the game state after every frame and
// reports how a replay went.
#pragma once

#include <cstdint>
#include <string>

#include "platform/replay_file.h"

// A --record run: the whole session recorded into `file`, which starts with the window's
// size, the data files' hash and the steering's settings. A file that cannot be made is
// said on the terminal, and the game plays unrecorded.
void StartRecordingSession(const std::string& file, int width, int height);
// Whether this run records its whole session (--record).
bool RecordingSession();

// How a replay runs: watched as it was played; checked as it is drawn; checked by the
// game's rules alone, drawing nothing.
enum class ReplayRun { Watch, Check, RulesCheck };

// A replay of `file`, begun before anything is read from the platform layer. It takes its
// window size from the file into *width and *height; a flight's recording plays in a
// window (*inWindow); one that holds the steering's settings puts them into
// steeringSettings. False, with the program's result in *exitCode, when the file cannot
// be used.
bool StartReplaySession(const std::string& file, ReplayRun how, int* width, int* height,
                        bool* inWindow, int* exitCode);

// True while a replay is being checked: it runs without waiting and makes no sound.
bool CheckingReplay();

// After every frame.
void EndReplayFrame();

// True while a replay is watched or checked: the game then keeps nothing on disk (no
// table of best flights, no recordings of its own).
bool ReplayingSession();

// Whether the options panel may open: not in a replay of a file from before the panel,
// whose game had none (its O and X did nothing, and must do nothing again).
bool ReplayKnowsOptions();

// At every flight's start, with the flight's fresh state in place. A replay of a
// flight's recording puts the random generator and the focus where the recording began
// and begins serving it. Otherwise, unless a replay runs, the flight is recorded to a file
// of its own, `path`: true when its recording began.
bool BeginFlightSession(const char* path);

// Once the flight is over (its box confirmed): its recording ends. False, with `why`, when
// it could not be written whole.
bool EndFlightSession(std::string* why);

// When the loop has ended: the program's result. A check returns its own (0 exact,
// 1 a frame differs); otherwise `result` is returned as it is.
int FinishReplaySession(int result);

// FNV-1a over the names and bytes of the data files the game loads; a missing file counts
// as its name alone.
uint64_t HashDataFiles();

// The digest of the game state after a frame.
orvreplay::FrameDigest TakeFrameDigest();
