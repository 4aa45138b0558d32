/*
 * Turns the command line into Options. A first pass looks only for --help or -h, so help wins
 * whatever else is given. A second pass reads each option, taking its value from the next argument
 * and checking numbers against a range for each option. A last step checks which options must go
 * together. Any mistake sets `error` and returns nothing.
 */
#include "options.h"

#include <cstdlib>

namespace board {

const char kUsage[] =
    "usage: orvendale-board --data DIR --site SITE_DIR --check PATH_TO_orvendale-check --game-data DIR\n"
    "                       [--listen ADDR] [--port N] [--database postgresql://...] [--verifiers N]\n"
    "                       [--check-seconds N] [--max-waiting N] [--behind-proxy] [--no-rate-limit]\n"
    "       orvendale-board --data DIR [--database postgresql://...] --remove ID\n"
    "       orvendale-board --help\n"
    "--port 0 picks a free port; the port is printed. The default address is 127.0.0.1.\n";

namespace {
// Only digits are accepted, so signs and spaces fail. At most 12 digits keeps strtoll far below
// its overflow. Example: "65536" for --port is read, then fails the bound 65535.
bool ToInt(const std::string& text, int64_t lo, int64_t hi, int64_t* value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 12) return false;
    *value = std::strtoll(text.c_str(), nullptr, 10);
    return *value >= lo && *value <= hi;
}
}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, std::string* error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            return o;
        }
    }
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Consumes the next argument and moves `i` past it, so the loop does not read the value as
        // an option. With no argument left, it names the option in `error`.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) {
                *error = arg + " needs a value";
                return false;
            }
            *out = argv[++i];
            return true;
        };
        std::string v;
        int64_t n = 0;
        if (arg == "--data") { if (!value(&o.dataDir)) return std::nullopt; }
        else if (arg == "--site") { if (!value(&o.siteDir)) return std::nullopt; }
        else if (arg == "--listen") { if (!value(&o.listen)) return std::nullopt; }
        else if (arg == "--database") { if (!value(&o.database)) return std::nullopt; }
        else if (arg == "--check") { if (!value(&o.checkProgram)) return std::nullopt; }
        else if (arg == "--game-data") { if (!value(&o.gameDataDir)) return std::nullopt; }
        else if (arg == "--port" || arg == "--verifiers" || arg == "--remove" || arg == "--check-seconds" ||
                   arg == "--max-waiting") {
            if (!value(&v)) return std::nullopt;
            // --port takes 0 to 65535, --verifiers up to 64, --check-seconds up to 3600,
            // --max-waiting up to a million, and --remove up to INT64_MAX / 2.
            int64_t hi = arg == "--port" ? 65535 : arg == "--verifiers" ? 64 : arg == "--check-seconds" ? 3600
                         : arg == "--max-waiting" ? 1000000 : INT64_MAX / 2;
            // Only --port may be 0, for picking a free port. Other options start at 1, so the 0
            // defaults of checkSeconds and maxWaiting cannot be asked for here.
            int64_t lo = arg == "--port" ? 0 : 1;
            if (!ToInt(v, lo, hi, &n)) {
                *error = arg + ": not a number in range: " + v;
                return std::nullopt;
            }
            if (arg == "--port") o.port = int(n);
            else if (arg == "--verifiers") o.verifiers = int(n);
            else if (arg == "--check-seconds") o.checkSeconds = int(n);
            else if (arg == "--max-waiting") o.maxWaiting = n;
            else o.removeId = n;
        }
        else if (arg == "--no-rate-limit") o.rateLimit = false;
        else if (arg == "--behind-proxy") o.behindProxy = true;
        else {
            *error = "unknown option: " + arg;
            return std::nullopt;
        }
    }
    // These checks expect `error` to come in empty, since the line below decides by its emptiness.
    // With --remove set, serving's options are not needed; without it, all of --site, --check and
    // --game-data are.
    if (o.dataDir.empty()) *error = "--data is needed";
    else if (o.database.empty() && o.verifiers != 1) *error = "--verifiers is for PostgreSQL; SQLite has one verifier";
    else if (!o.removeId && (o.siteDir.empty() || o.checkProgram.empty() || o.gameDataDir.empty()))
        *error = "--site, --check and --game-data are needed to serve";
    if (!error->empty()) return std::nullopt;
    return o;
}

}  // namespace board
