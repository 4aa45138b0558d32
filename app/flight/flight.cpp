#include "app/flight/flight.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "app/board_client/board_sender.h"
#include "app/day/day_flight.h"
#include "app/flight/unfinished_flights.h"
#include "app/ghost/ghost.h"
#include "app/options/options.h"
#include "app/replay/replay_session.h"
#include "app/results/best_flights_file.h"
#include "app/results/results_screen.h"
#include "app/shell/local_time.h"
#include "app/shell/shell.h"
#include "audio/sound.h"
#include "game/flight_score.h"
#include "game/frame_driver.h"
#include "game/world.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

unsigned g_boardNewsShown = 0;  // the board sender's news the results show
bool g_boardFollowed = false;   // the results show this flight's line from the board
bool g_sessionDue = false;  // the flight's recording begins at the loop's next idle pass
int g_flights = 0;
std::string g_recording;  // this flight's recording in the game's folder; "" for none

// A name no other flight, of this game or another running beside it, takes.
std::string NewRecordingName() {
#ifdef _WIN32
    const int pid = _getpid();
#else
    const int pid = (int)getpid();
#endif
    return "flight-" + LocalTime("%Y%m%d-%H%M%S") + "-" + std::to_string(pid) + "-" +
           std::to_string(g_flights) + ".orvr";
}

void KeepPicture() { KeepLastPicture(screenWidth, screenHeight); }

}  // namespace

void ResetFlightState(GameState& g, ContourLandscape& land, Steering& s) {
    g = GameState();
    land.Restart();
    s = Steering();
}

void StartFlight() {
    const bool again = g_flights > 0;
    // Before this game's first recording begins: what killed games left goes. A replay
    // changes nothing in the folder.
    if (!again && !ReplayingSession()) RemoveUnfinishedFlights("");
    ++g_flights;
    ResetFlightState(game, landscape, steering);
    ApplySteeringSettings();
    CentreMouse();
    if (again) {
        // The box showed the cursor for the results; the flight hides it again.
        ShowCursor(FALSE);
        RestartSound();
    }
    HideResultsScreen();
    // The world's best, fetched on the results, flies beside this flight and those after.
    std::string ghostFile, ghostName;
    if (TakeFetchedWorldBest(&ghostFile, &ghostName)) TakeGhost(ghostFile, ghostName);
    beforeLastPresent = KeepPicture;
    g_recording.clear();
    g_sessionDue = true;
}

void BeginDueFlightSession() {
    if (!g_sessionDue) return;
    g_sessionDue = false;
    g_recording = NewRecordingName();
    // The flight's random draws start where its kind of flight starts them; a replay takes
    // them from its recording instead.
    if (!ReplayingSession()) StartFlightRandom();
    if (!BeginFlightSession(g_recording.c_str())) g_recording.clear();
}

bool FlyAgain() {
    if (!ResultsShowing()) return false;
    StartFlight();
    return true;
}

bool FlightSessionDue() { return g_sessionDue; }

bool FlyTheDay() {
    if (!ResultsShowing() || ReplayingSession() || RecordingSession()) return false;
    if (FlyingDay()) FlyNormalFlights();
    else FlyDay(TodayUtc());
    StartFlight();
    return true;
}

bool RaceTheWorld() {
    // On a day's results, the day's best: the next flight is that day's again.
    if (!ResultsShowing() || ReplayingSession() || !FetchWorldBest(FlyingDay() ? DayText(CurrentDay()) : ""))
        return false;
    g_boardFollowed = true;
    ShowBoardNews();
    return true;
}

void ShowResults() {
    ResultsView view;
    view.flight.score = ScoreOf(game);
    for (int k = 0; k < 3; ++k) view.flight.collected[k] = game.collected[k];
    view.flight.date = LocalTime("%Y-%m-%d %H:%M");

    // A day's flights have a table of their own: they race each other on the day's catches.
    const std::string table = FlyingDay() ? DayTableFile(DayText(CurrentDay())) : kBestFlightsFile;
    if (FlyingDay()) view.day = DayText(CurrentDay());
    bool recorded = false;
    std::string why;
    if (!g_recording.empty()) recorded = EndFlightSession(&why);
    bool sent = false;  // to the world board, whose line the results then follow

    if (ReplayingSession()) {
        // A replay shows the flight against the table as it is, and keeps nothing; a check
        // by the rules alone shows nothing, so it does not even read the table.
        if (drawFrames) view.table = ReadBestFlights("", table);
        std::vector<FlightRow> dropped;
        view.rank = InsertFlight(&view.table, view.flight, &dropped);
        // A flight flown before is no news: no title, no figure.
        view.newBest = false;
    } else {
        FlightRow row = view.flight;
        if (recorded) row.recording = g_recording;
        FlightEntry entry = EnterFlight("", row, table);
        view.table = entry.table;
        view.rank = entry.rank;
        view.newBest = entry.newBest;
        if (!recorded && !g_recording.empty()) {
            entry.notes.push_back("orvendale: this flight's recording is not kept: " + why + ".");
            std::remove(g_recording.c_str());
        } else if (recorded) {
            std::string keepWhy;
            const bool kept = KeepAsLastFlight("", g_recording, entry.written && entry.rank >= 0, &keepWhy);
            if (!kept)
                entry.notes.push_back(std::string("orvendale: ") + kLastFlightFile +
                                      " cannot be written (" + keepWhy + ").");
            // A new best goes to the player's world board, when they have one: a day's flight
            // (a new best of the day's own table) to that day's board, where it races the
            // day's other flights on the same catches.
            std::string sendWhy;
            if (entry.newBest && BoardSenderStarted()) {
                sent = SendToBoard(kept ? kLastFlightFile : g_recording, &sendWhy);
                if (!sent)
                    entry.notes.push_back("orvendale: this flight is not sent to the world board: " +
                                          sendWhy + ".");
            }
        }
        for (const std::string& note : entry.notes) std::fprintf(stderr, "%s\n", note.c_str());
        std::fflush(stderr);
    }
    g_recording.clear();
    if (view.newBest) PlayNewBestFigure();
    g_boardFollowed = sent;
    if (sent) view.board = BoardLine();
    g_boardNewsShown = BoardNews();
    view.raceOffer = BoardSenderStarted() && !ReplayingSession();
    view.dayOffer = ReplayingSession() || RecordingSession() ? DayOffer::None
                    : FlyingDay()                            ? DayOffer::AllTime
                                                             : DayOffer::Today;
    ShowResultsScreen(view);
}

void ShowBoardNews() {
    const unsigned news = BoardNews();
    if (news == g_boardNewsShown) return;
    g_boardNewsShown = news;
    if (!ResultsShowing() || !g_boardFollowed) return;
    SetResultsBoardLine(BoardLine());
    // Under the options panel the line waits until the panel closes and the results come
    // back.
    if (!OptionsOpen()) RedrawResults();
}

void EndFlights() {
    if (ResultsShowing() || g_recording.empty() || ReplayingSession()) return;
    std::string why;
    if (EndFlightSession(&why)) KeepAsLastFlight("", g_recording, false, &why);
    else std::remove(g_recording.c_str());
    g_recording.clear();
}
