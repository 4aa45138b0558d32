#include "postgres_mirror.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <pqxx/pqxx>
#include <vector>

#include "postgres_rows.h"

namespace board {

const char kBoardChangesChannel[] = "orvendale_board_changes";
const char kListenerName[] = "orvendale-board listening";

// Every exact flight, a batch at a time in the order they came in: a million rows in one
// result would hold them all twice over in memory.
const char kLoadBatchSql[] =
    "SELECT id, name, centiseconds, atoms, flowers, fractals, received_ms, day FROM flights "
    "WHERE state = 'exact' AND id > $1 ORDER BY id LIMIT 100000";
const char kNameFlightsSql[] =
    "SELECT id, name, centiseconds, atoms, flowers, fractals, received_ms FROM flights "
    "WHERE name = $1 AND day = $2 AND state = 'exact'";

namespace {

// A follower that has heard nothing for this long asks the database whether its
// connection still stands: a connection can die without a word (a network cut).
const int kQuietCheckMs = 5000;

// Collects the changes' messages as get_notifs() hands them over.
class Changes : public pqxx::notification_receiver {
  public:
    Changes(pqxx::connection_base& c, std::vector<std::string>& into)
        : pqxx::notification_receiver(c, kBoardChangesChannel), into_(into) {}
    void operator()(const std::string& payload, int) override { into_.push_back(payload); }

  private:
    std::vector<std::string>& into_;
};

}  // namespace

PostgresMirror::PostgresMirror(std::string conninfo) : conninfo_(std::move(conninfo)) {
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot make a pipe");
    try {
        Start();
    } catch (...) {
        close(wake_[0]);
        close(wake_[1]);
        throw;
    }
    // The follower takes no signals: the process's own thread waits for those that stop
    // it, and a thread started here before the process blocked them would otherwise take
    // them, and die of them.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    follower_ = std::thread([this] { Follow(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

PostgresMirror::~PostgresMirror() {
    stop_ = true;
    char c = 0;
    (void)!write(wake_[1], &c, 1);
    follower_.join();
    close(wake_[0]);
    close(wake_[1]);
}

void PostgresMirror::Start() {
    // Listening starts before the load, so that no change committed after the load's
    // reads can go unheard.
    receiver_.reset();
    listener_ = std::make_unique<pqxx::connection>(conninfo_);
    pqxx::nontransaction(*listener_).exec(std::string("SET application_name = '") + kListenerName + "'");
    receiver_ = std::make_unique<Changes>(*listener_, heard_);
    std::lock_guard<std::mutex> lock(readMutex_);
    reader_ = std::make_unique<pqxx::connection>(conninfo_);
    reader_->prepare("load_batch", kLoadBatchSql);
    reader_->prepare("name_flights", kNameFlightsSql);
    std::vector<DayEntry> all;
    for (int64_t after = 0;;) {
        pqxx::nontransaction w(*reader_);
        auto rows = w.exec_prepared("load_batch", after);
        for (const auto& r : rows) all.push_back(DayEntry{r[7].as<int64_t>(), ReadEntry(r)});
        if (rows.empty()) break;
        after = all.back().entry.id;
    }
    mirror_.ReplaceAll(all);
    // What changed while the load read (it read in several snapshots) is read again.
    heard_.clear();
    listener_->get_notifs();
    for (const std::string& message : heard_)
        if (auto change = ReadChangeMessage(message)) RefreshLocked(*change);
    heard_.clear();
    live_ = true;
}

void PostgresMirror::Refresh(int64_t day, const std::string& name) {
    std::lock_guard<std::mutex> lock(readMutex_);
    if (!live_) return;  // the follower loads anew
    try {
        RefreshLocked(BoardChange{day, name});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvendale-board: the boards' copy is read again: %s\n", e.what());
        live_ = false;
        char c = 0;
        (void)!write(wake_[1], &c, 1);
    }
}

std::string ChangeMessage(int64_t day, const std::string& name) { return std::to_string(day) + ":" + name; }

std::optional<BoardChange> ReadChangeMessage(const std::string& message) {
    const size_t colon = message.find(':');
    // 18 digits at most: every such day fits, and no longer one is ours.
    if (colon == std::string::npos || colon == 0 || colon > 18 || colon + 1 == message.size()) return std::nullopt;
    BoardChange change;
    for (size_t i = 0; i < colon; ++i) {
        if (message[i] < '0' || message[i] > '9') return std::nullopt;
        change.day = change.day * 10 + (message[i] - '0');
    }
    change.name = message.substr(colon + 1);
    return change;
}

void PostgresMirror::RefreshLocked(const BoardChange& change) {
    pqxx::nontransaction w(*reader_);
    std::vector<Entry> flights;
    for (const auto& r : w.exec_prepared("name_flights", change.name, change.day)) flights.push_back(ReadEntry(r));
    mirror_.SetNameFlights(change.day, change.name, flights);
}

bool PostgresMirror::Sleep(int ms) {
    pollfd wake{wake_[0], POLLIN, 0};
    poll(&wake, 1, ms);
    char buf[64];
    while (read(wake_[0], buf, sizeof buf) > 0) {
    }
    return !stop_;
}

void PostgresMirror::Follow() {
    bool complained = false;  // one line in the log a loss, not one a second
    while (!stop_) {
        try {
            if (!live_) {
                Start();
                if (complained) std::fprintf(stderr, "orvendale-board: the boards' copy is loaded again\n");
                complained = false;
            }
            pollfd fds[2] = {{listener_->sock(), POLLIN, 0}, {wake_[0], POLLIN, 0}};
            const int ready = poll(fds, 2, kQuietCheckMs);
            if (stop_) break;
            if (fds[1].revents) Sleep(0);
            if (ready == 0) pqxx::nontransaction(*listener_).exec("SELECT 1");
            if (fds[0].revents & (POLLHUP | POLLERR)) throw pqxx::broken_connection("the listening connection closed");
            listener_->get_notifs();
            std::lock_guard<std::mutex> lock(readMutex_);
            if (!live_) continue;
            for (const std::string& message : heard_)
                if (auto change = ReadChangeMessage(message)) RefreshLocked(*change);
            heard_.clear();
        } catch (const std::exception& e) {
            if (!complained)
                std::fprintf(stderr, "orvendale-board: the boards' copy waits for the database: %s\n", e.what());
            complained = true;
            {
                std::lock_guard<std::mutex> lock(readMutex_);
                live_ = false;
                heard_.clear();
            }
            if (!Sleep(1000)) break;
        }
    }
    receiver_.reset();
}

}  // namespace board
