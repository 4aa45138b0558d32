// Keeps a BoardMirror of a PostgreSQL board up to date, so that several board processes
// sharing one database each read every board from memory. Every transaction that changes
// a name's exact flights on a board (a verdict, a removal) sends a notification naming the
// board and the name (kBoardChangesChannel, "DAY:NAME"); PostgreSQL delivers it at commit,
// to every process listening. On one, the name's flights on that board are read again and
// set in the mirror. Reading them again, rather than applying what the message says, makes
// the same message twice or two messages out of order harmless: each read sees the board as
// committed by then, and reads are made one at a time.
//
// The mirror is trusted only while nothing can have been missed: from a full load made
// after listening began, until the listening connection fails. Then `Current()` is null
// (the store reads PostgreSQL) until a new connection listens and loads again.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <pqxx/pqxx>
#include <string>
#include <thread>
#include <vector>

#include "board_mirror.h"


namespace board {

extern const char kBoardChangesChannel[];
// A change's message, "DAY:NAME", and what it names: a day of digits and a name; anything
// else on the channel (anyone with the database may send there) names nothing.
struct BoardChange {
    int64_t day = 0;
    std::string name;
};
std::string ChangeMessage(int64_t day, const std::string& name);
std::optional<BoardChange> ReadChangeMessage(const std::string& message);
// The listening connection's application_name, as a host sees it in pg_stat_activity.
extern const char kListenerName[];
// The copy's reads of the database: ?1 the last flight id read -> the next exact flights
// (id, name, centiseconds, atoms, flowers, fractals, received_ms, day); ?1 name, ?2 day ->
// the name's exact flights on that board (the same less the day).
extern const char kLoadBatchSql[];
extern const char kNameFlightsSql[];

class PostgresMirror {
  public:
    // Listens and loads every exact flight before it returns (a second or two at a
    // million flights); throws when the database cannot be read.
    explicit PostgresMirror(std::string conninfo);
    ~PostgresMirror();
    PostgresMirror(const PostgresMirror&) = delete;
    PostgresMirror& operator=(const PostgresMirror&) = delete;

    // The mirror while it is known to hold the database's boards; null when not.
    const BoardMirror* Current() const { return live_ ? &mirror_ : nullptr; }
    // Reads `name`'s flights on the board of `day` again: after this process's own change,
    // so that its next read sees it without waiting for the notification.
    void Refresh(int64_t day, const std::string& name);

  private:
    // Listens anew, then loads every board; the mirror is live when it returns.
    void Start();
    void Follow();
    // Reads again the name's flights on the board a change names.
    void RefreshLocked(const BoardChange& change);
    bool Sleep(int ms);  // false when asked to stop

    const std::string conninfo_;
    BoardMirror mirror_;
    std::atomic<bool> live_{false};
    std::atomic<bool> stop_{false};
    int wake_[2] = {-1, -1};  // a pipe: writing to it wakes the follower
    std::mutex readMutex_;    // one read of the database at a time, with its setting in the mirror
    std::unique_ptr<pqxx::connection> reader_;
    std::unique_ptr<pqxx::connection> listener_;
    std::unique_ptr<pqxx::notification_receiver> receiver_;
    std::vector<std::string> heard_;  // changes' messages not yet read again
    std::thread follower_;
};

}  // namespace board
