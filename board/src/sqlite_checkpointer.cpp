#include "sqlite_checkpointer.h"

#include <pthread.h>
#include <signal.h>
#include <sqlite3.h>

#include <stdexcept>

namespace board {

SqliteCheckpointer::SqliteCheckpointer(const std::string& path, std::chrono::milliseconds every) : every_(every) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        std::string why = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        throw std::runtime_error("cannot open " + path + " to copy its log: " + why);
    }
    // A connection learns the file is in WAL mode when it first reads it; until then its
    // checkpoints do nothing.
    if (sqlite3_exec(db_, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string why = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        throw std::runtime_error("cannot read " + path + " to copy its log: " + why);
    }
    // The thread takes no signals: SIGTERM is for the server's own signal thread, however
    // early the store is opened.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    thread_ = std::thread([this] { Run(); });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

SqliteCheckpointer::~SqliteCheckpointer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
    sqlite3_close(db_);
}

void SqliteCheckpointer::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, every_, [this] { return stop_; })) {
        int logFrames = 0, copiedFrames = 0;
        // Busy or not, the next pass tries again.
        if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames) == SQLITE_OK &&
            logFrames == copiedFrames && logFrames >= 0)  // -1: the connection has not seen the log
            ++wholeLogs_;
    }
}

}  // namespace board
