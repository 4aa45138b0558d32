// The command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace board {

struct Options {
    std::string dataDir;          // --data: the SQLite file, the checks' scratch folders
    std::string siteDir;          // --site: the game's page
    std::string listen = "127.0.0.1";
    int port = 8080;
    std::string database;         // --database postgresql://...; empty: SQLite in dataDir
    std::string checkProgram;     // --check
    std::string gameDataDir;      // --game-data
    int verifiers = 1;            // --verifiers (PostgreSQL only; SQLite has one)
    int checkSeconds = 0;         // --check-seconds: the check's wall-clock deadline (0: board_limits.h's)
    int64_t maxWaiting = 0;       // --max-waiting: the queue's bound (0: board_limits.h's)
    bool rateLimit = true;        // --no-rate-limit, for benchmarks on loopback
    bool behindProxy = false;     // --behind-proxy: the client's address from X-Forwarded-For
    std::optional<int64_t> removeId;  // --remove ID
    bool help = false;            // --help: the usage, and nothing else
};

extern const char kUsage[];

// Parses argv; on a mistake returns nothing and sets `error`. --help (or -h) anywhere
// asks for the usage alone, whatever else is there.
std::optional<Options> ParseOptions(int argc, char** argv, std::string* error);

}  // namespace board
