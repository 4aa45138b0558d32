#include "app/board_client/board_sender.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "app/board_client/board_exchange.h"
#include "app/board_client/board_token.h"
#include "app/shell/local_time.h"
#include "app/shell/whole_files.h"
#include "platform/where_it_runs.h"

const char kUnsentPrefix[] = "board-unsent-";
const char kWorldBestFile[] = "world_best.orvr";

namespace {

const char kSuffix[] = ".orvr";
// A board takes replays of up to 8 MiB; a larger flight (hours long) is not sent.
const size_t kMostReplayBytes = 8u << 20;
// The board's own words on the results: printable ASCII (the fonts' characters), cut short.
const size_t kMostReasonCharacters = 60;

struct Sender {
    std::mutex m;
    std::condition_variable cv;
    bool wake = false;
    BoardSettings board;
    std::string folder;
    std::string current;  // the file of the flight the results follow
    std::string line;
    unsigned news = 0;
    bool busy = false;
    bool fetchWanted = false;  // the board's best is asked for
    std::string fetchDay;      // of that day's board; "" for the all-time board's
    bool fetched = false;      // and has come, not yet taken for a ghost
    std::string fetchedName;
};
// Made once and never freed: the thread may still be waiting on the network when the game
// returns from WinMain, and must find its state there until the process ends.
Sender* g = nullptr;

bool StartsWith(const std::string& s, const char* head) { return s.rfind(head, 0) == 0; }

bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::char_traits<char>::length(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

std::string Printable(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (out.size() == kMostReasonCharacters) return out + "...";
        out += c >= 0x20 && c <= 0x7e ? c : '?';
    }
    return out;
}

void Say(const std::string& file, const std::string& what) {
    std::fprintf(stderr, "orvendale: world board: %s (%s)\n", what.c_str(), file.c_str());
    std::fflush(stderr);
}

// The results' line, when they follow `file`.
void SetLine(const std::string& file, const std::string& line, bool busy) {
    std::lock_guard<std::mutex> lock(g->m);
    if (file != g->current || (line == g->line && busy == g->busy)) return;
    g->line = line;
    g->busy = busy;
    ++g->news;
}

bool Following(const std::string& file) {
    std::lock_guard<std::mutex> lock(g->m);
    return file == g->current && !g->wake;
}

// Follows the board's check of a flight it took, while the results follow it.
void FollowCheck(const std::string& file, long long id) {
    const FlightState s = WaitForCheck(g->board, id, [&] { return Following(file); });
    if (s.kind == FlightState::Kind::Exact) {
        const std::string line = BoardLineOfState(s.rank, s.of, s.day);
        SetLine(file, line, false);
        Say(file, line);
    } else if (s.kind == FlightState::Kind::Refused) {
        SetLine(file, "refused by the board: " + Printable(s.reason), false);
        Say(file, "refused: " + s.reason);
    } else {
        SetLine(file, "sent: the board is still checking it", false);
        Say(file, "sent as flight " + std::to_string(id) + ", still being checked");
    }
}

// Sends what waits, oldest first, until the board cannot be reached.
void SendWaiting() {
    std::vector<std::string> files;
    for (const std::string& name : FolderFiles(g->folder))
        if (StartsWith(name, kUnsentPrefix) && EndsWith(name, kSuffix)) files.push_back(name);
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i];
        const std::string path = g->folder + file;
        std::string replay;
        if (!ReadFileWhole(path, &replay, kMostReplayBytes)) {
            if (replay.size() > kMostReplayBytes) {
                std::remove(path.c_str());
                SetLine(file, "too long a flight for a board", false);
                Say(file, "not sent: larger than a board takes");
            }
            continue;
        }
        SetLine(file, "sending...", true);
        const PostAnswer a = PostFlight(g->board, replay, ReadBoardToken(g->folder, g->board));
        if (a.kind == PostAnswer::Kind::TryLater) {
            // This and every later one wait for the next start.
            for (size_t k = i; k < files.size(); ++k)
                SetLine(files[k], "board not reached: kept to send later", false);
            Say(file, "not reached: kept to send later");
            return;
        }
        std::remove(path.c_str());
        if (a.kind == PostAnswer::Kind::Refused) {
            SetLine(file, "refused by the board: " + Printable(a.why), false);
            Say(file, "refused: " + a.why);
            continue;
        }
        if (!a.token.empty() && !KeepBoardToken(g->folder, g->board, a.token))
            Say(file, std::string("the name's token cannot be kept in ") + kTokenFile +
                          ": later flights under this name will be refused");
        if (Following(file)) FollowCheck(file, a.id);
        else Say(file, "sent as flight " + std::to_string(a.id));
    }
}

std::string SecondsText(long long centiseconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%lld.%02lld s", centiseconds / 100, centiseconds % 100);
    return text;
}

// Fetches the board's best flight (of `day`'s board when a day is given) into the folder,
// while the results follow the fetch.
void FetchBest(const std::string& day) {
    const std::string file = kWorldBestFile;
    const std::string whose = day.empty() ? "the world's best" : "the day's best";
    SetLine(file, "fetching " + whose + "...", true);
    const BoardBest best = AskBoardBest(g->board, day);
    if (best.kind == BoardBest::Kind::NotReached) {
        SetLine(file, whose + ": board not reached", false);
        Say(file, whose + " not fetched: the board was not reached");
        return;
    }
    if (best.kind == BoardBest::Kind::Empty) {
        SetLine(file, day.empty() ? "the world's board has no flight yet" : "the day's board has no flight yet",
                false);
        return;
    }
    std::string replay;
    if (!FetchFlightReplay(g->board, best.id, &replay)) {
        SetLine(file, whose + ": its recording did not come", false);
        Say(file, "flight " + std::to_string(best.id) + "'s recording did not come");
        return;
    }
    if (!WriteFileWhole(g->folder + file, replay)) {
        SetLine(file, whose + " cannot be kept", false);
        Say(file, whose + " cannot be written into the player's folder");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(g->m);
        g->fetched = true;
        g->fetchedName = best.name;
    }
    SetLine(file, "next: " + Printable(best.name) + ", " + SecondsText(best.centiseconds), false);
    Say(file, "the next flight races " + best.name + "'s " + SecondsText(best.centiseconds));
}

void Run() {
    for (;;) {
        bool fetch = false;
        std::string day;
        {
            std::unique_lock<std::mutex> lock(g->m);
            g->cv.wait(lock, [] { return g->wake; });
            g->wake = false;
            fetch = g->fetchWanted;
            day = g->fetchDay;
            g->fetchWanted = false;
        }
        SendWaiting();
        if (fetch) FetchBest(day);
    }
}

}  // namespace

void StartBoardSender(const BoardSettings& settings, const std::string& folder) {
    // The page has no threads: it sends from its own JavaScript.
    if (ORV_RUNS_IN_PAGE) return;
    if (g != nullptr || !settings.On()) return;
    g = new Sender();
    g->board = settings;
    g->folder = folder;
    g->wake = true;  // what waits from before goes now
    std::thread(Run).detach();
}

bool BoardSenderStarted() { return g != nullptr; }

bool SendToBoard(const std::string& recording, std::string* why) {
    if (g == nullptr) {
        *why = "no board is set";
        return false;
    }
    std::string bytes;
    if (!ReadFileWhole(g->folder + recording, &bytes, kMostReplayBytes)) {
        *why = bytes.size() > kMostReplayBytes ? "the flight is larger than a board takes"
                                               : "its recording cannot be read";
        return false;
    }
    // Named by the time, so that the oldest goes first; the process id keeps two games
    // apart, the count two flights within a second.
    static int count = 0;
    char number[16];
    std::snprintf(number, sizeof(number), "%04d", ++count % 10000);
    const std::string name = kUnsentPrefix + LocalTime("%Y%m%d-%H%M%S") + "-" +
                             std::to_string(ProcessId()) + "-" + number + kSuffix;
    if (!WriteFileWhole(g->folder + name, bytes)) {
        *why = "it cannot be copied into the player's folder";
        return false;
    }
    std::lock_guard<std::mutex> lock(g->m);
    g->current = name;
    g->line = "sending...";
    g->busy = true;
    ++g->news;
    g->wake = true;
    g->cv.notify_one();
    return true;
}

bool FetchWorldBest(const std::string& day) {
    if (g == nullptr) return false;
    std::lock_guard<std::mutex> lock(g->m);
    g->current = kWorldBestFile;
    g->line = day.empty() ? "fetching the world's best..." : "fetching the day's best...";
    g->fetchDay = day;
    g->busy = true;
    ++g->news;
    g->fetchWanted = true;
    g->wake = true;
    g->cv.notify_one();
    return true;
}

bool TakeFetchedWorldBest(std::string* file, std::string* name) {
    if (g == nullptr) return false;
    std::lock_guard<std::mutex> lock(g->m);
    if (!g->fetched) return false;
    g->fetched = false;
    *file = g->folder + kWorldBestFile;
    *name = g->fetchedName;
    return true;
}

std::string BoardLine() {
    if (g == nullptr) return "";
    std::lock_guard<std::mutex> lock(g->m);
    return g->line;
}

unsigned BoardNews() {
    if (g == nullptr) return 0;
    std::lock_guard<std::mutex> lock(g->m);
    return g->news;
}

bool BoardBusy() {
    if (g == nullptr) return false;
    std::lock_guard<std::mutex> lock(g->m);
    return g->busy;
}

std::string BoardLineOfState(long long rank, long long of, const std::string& day) {
    return (day.empty() ? "WORLD #" : "TODAY #") + std::to_string(rank) + " of " + std::to_string(of);
}
