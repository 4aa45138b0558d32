#include "app/replay/replay_session.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/day/day_flight.h"
#include "app/shell/engine_log.h"
#include "app/shell/exit_codes.h"
#include "app/shell/shell.h"
#include "app/steering/flight_steering.h"
#include "core/game_random.h"
#include "game/flight_score.h"
#include "game/frame_driver.h"
#include "game/world.h"
#include "platform/replay.h"

namespace {

std::string g_file;
bool g_check = false;
bool g_replaying = false;
bool g_finished = false;
// A replay of a flight's recording that has not reached its flight yet, and its header.
bool g_flightWaiting = false;
orvreplay::Header g_flightHeader;
uint32_t g_replayVersion = orvreplay::kFormatVersion;

// The steering a recording begins with, so that its replay steers the same.
void PutSteering(orvreplay::Header* header) {
    header->sensitivity = steeringSettings.sensitivity;
    header->invertY = steeringSettings.invertY ? 1 : 0;
}

// A replay that holds the steering's settings steers with them, not with this machine's.
void TakeSteering(const orvreplay::Header& header) {
    if (header.version < orvreplay::kFirstVersionWithSettings) return;
    steeringSettings.sensitivity = header.sensitivity;
    steeringSettings.invertY = header.invertY != 0;
}

// A check that never reaches the end of the loop (the display or a font failed) must not
// look like a success.
void CheckCutShort() {
    if (!g_check || g_finished) return;
    orvreplay::Outcome outcome;
    const bool why = orvreplay::Finish(&outcome) && outcome.result != 0;
    std::printf("%s: the game stopped before the replay could be checked%s%s\n",
                g_file.c_str(), why ? ": " : "", why ? outcome.line.c_str() : "");
    std::fflush(stdout);
    std::_Exit(2);
}

}  // namespace

// A --record run: a whole session's recording replays every flight from the one header,
// so the kind of flight cannot change in it.
bool g_wholeSession = false;

bool CheckingReplay() { return g_check; }

bool RecordingSession() { return g_wholeSession; }

void StartRecordingSession(const std::string& file, int width, int height) {
    g_wholeSession = true;
    orvreplay::Header header;
    header.width = width;
    header.height = height;
    header.dataHash = HashDataFiles();
    PutSteering(&header);
    std::string message;
    if (!orvreplay::StartRecording(file.c_str(), header, &message))
        std::fprintf(stderr, "orvendale: not recording: %s; the game starts anyway.\n",
                     message.c_str());
}

bool StartReplaySession(const std::string& file, ReplayRun how, int* width, int* height,
                        bool* inWindow, int* exitCode) {
    g_file = file;
    g_check = how != ReplayRun::Watch;
    if (how == ReplayRun::RulesCheck) {
        drawFrames = false;
        SilenceLog();
    }
    orvreplay::Header header;
    std::string message;
    if (!orvreplay::StartReplay(file.c_str(), g_check, &header, &message)) {
        std::printf("%s: unusable: %s\n", file.c_str(), message.c_str());
        *exitCode = kExitUsage;
        return false;
    }
    if (header.dataHash != HashDataFiles())
        std::fprintf(stderr,
                     "orvendale: warning: %s was recorded with other data files; the replay "
                     "checks every frame as it goes.\n",
                     file.c_str());
    *width = header.width;
    *height = header.height;
    g_replayVersion = header.version;
    if (!header.flightStart) TakeSteering(header);
    if (header.flightStart) {
        // A flight's recording does not say how the display was made: it plays in a
        // window, which asks the display nothing.
        *inWindow = true;
        g_flightWaiting = true;
        g_flightHeader = header;
    }
    g_replaying = true;
    std::atexit(CheckCutShort);
    return true;
}

orvreplay::FrameDigest TakeFrameDigest() {
    orvreplay::FrameDigest d;
    d.energy = game.energy;
    d.totalTime = game.totalTime;
    for (int i = 0; i < 4; ++i) d.meters[i] = game.zoneMeters[i];
    d.worldX = game.worldOffset.x;
    d.worldY = game.worldOffset.y;
    d.collectibleX = game.collectibleMatrix.m[12];
    d.collectibleY = game.collectibleMatrix.m[13];
    d.collectibleZ = game.collectibleMatrix.m[14];
    for (int i = 0; i < 3; ++i) d.collected[i] = game.collected[i];
    d.collectibleActive = game.collectibleActive;
    d.collectibleKind = game.collectibleKind;
    d.ringHead = landscape.head;
    return d;
}

bool ReplayingSession() { return g_replaying; }

bool ReplayKnowsOptions() {
    return !g_replaying || g_replayVersion >= orvreplay::kFirstVersionWithSettings;
}

bool BeginFlightSession(const char* path) {
    if (g_flightWaiting) {
        g_flightWaiting = false;
        SetGameRandState(g_flightHeader.randomState);
        // A day's flight drew its kinds from a sequence of their own; any other from the one.
        if (g_flightHeader.dayFlight) SplitGameRandKinds(g_flightHeader.kindState);
        else JoinGameRandKinds();
        hasFocus = g_flightHeader.focused;
        TakeSteering(g_flightHeader);
        ApplySteeringSettings();
        orvreplay::BeginFlightReplay();
        return false;
    }
    if (g_replaying || !orvreplay::Available()) return false;
    static const uint64_t dataHash = HashDataFiles();
    orvreplay::Header flight;
    flight.width = screenWidth;
    flight.height = screenHeight;
    flight.dataHash = dataHash;
    flight.randomState = GameRandState();
    if (FlyingDay()) {
        flight.dayFlight = true;
        flight.day = DayNumber(CurrentDay());
        flight.kindState = GameRandKindState();
    }
    flight.focused = hasFocus != 0 ? 1 : 0;
    flight.frequency = perfFrequency;
    PutSteering(&flight);
    std::string message;
    return orvreplay::StartFlightRecording(path, flight, &message);
}

bool EndFlightSession(std::string* why) { return orvreplay::FinishFlightRecording(why); }

void EndReplayFrame() { orvreplay::EndFrame(TakeFrameDigest()); }

int FinishReplaySession(int result) {
    g_finished = true;
    orvreplay::Outcome outcome;
    if (!orvreplay::Finish(&outcome) || !g_replaying) return result;
    // A flight's own recording that checked exact to its game over also says what the
    // flight scored, as the game scored it again.
    std::string score;
    if (g_check && outcome.result == 0 && g_flightHeader.flightStart && !(game.energy > 0.0f)) {
        const FlightScore s = ScoreOf(game);
        char seconds[32];
        FormatScore(s.hundredths, seconds, (int)sizeof(seconds));
        score = "; score " + std::string(seconds) + ", caught " + std::to_string(game.collected[0]) +
                "/" + std::to_string(game.collected[1]) + "/" + std::to_string(game.collected[2]);
    }
    std::printf("%s: %s%s\n", g_file.c_str(), outcome.line.c_str(), score.c_str());
    std::fflush(stdout);
    return g_check ? outcome.result : result;
}
