// The log copied back by the checkpointer's thread: once it has copied the whole log, the
// next writes begin the log again from its start, so the log file does not grow.
#include "sqlite_checkpointer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <thread>

namespace board {
namespace {
namespace fs = std::filesystem;

TEST(SqliteCheckpointer, TheLogStopsGrowingOnceCopied) {
    char pattern[] = "/tmp/board-checkpointer-test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern, path = dir + "/board.sqlite3";
    sqlite3* db = nullptr;
    // The folder and the connection go however the test ends.
    struct Cleanup {
        const std::string& dir;
        sqlite3*& db;
        ~Cleanup() {
            sqlite3_close(db);
            fs::remove_all(dir);
        }
    } cleanup{dir, db};
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    auto exec = [db](const std::string& sql) { ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql; };
    exec("PRAGMA journal_mode=WAL");
    sqlite3_wal_autocheckpoint(db, 0);  // as the serving store: only the checkpointer copies
    exec("CREATE TABLE t (x BLOB)");
    auto write = [&](int n) {
        for (int i = 0; i < n; ++i) exec("INSERT INTO t VALUES (randomblob(3000))");
    };
    write(50);
    const auto grown = fs::file_size(path + "-wal");
    {
        SqliteCheckpointer checkpointer(path, std::chrono::milliseconds(10));
        for (int i = 0; i < 500 && checkpointer.WholeLogsCopied() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GT(checkpointer.WholeLogsCopied(), 0) << "no pass copied the whole log in 5 s";
    }
    write(50);
    EXPECT_EQ(fs::file_size(path + "-wal"), grown) << "the log grew on instead of beginning again";
}

}  // namespace
}  // namespace board
