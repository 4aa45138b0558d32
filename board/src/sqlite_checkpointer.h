// Copies SQLite's write-ahead log back into the database file from a thread of its own,
// a few times a second, so that no verdict or post waits for it: left to SQLite, the
// commit that fills the log copies it and waits for the disk (milliseconds, on a big
// board, every few dozen writes). With its own connection: a passive checkpoint never
// blocks the server's reads or writes, and takes what they leave it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace board {

class SqliteCheckpointer {
  public:
    SqliteCheckpointer(const std::string& path, std::chrono::milliseconds every);
    ~SqliteCheckpointer();
    // Passes that copied the whole log, so far.
    int64_t WholeLogsCopied() const { return wholeLogs_; }

  private:
    void Run();
    sqlite3* db_ = nullptr;
    std::chrono::milliseconds every_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<int64_t> wholeLogs_{0};
    std::thread thread_;
};

}  // namespace board
