/*
 * Judges uploaded flights for the board and runs the worker threads that feed them from the store.
 * VerifyFlight first refuses from the replay header alone, then writes the bytes into a fresh
 * folder of links to the game data made by MakeCheckFolder, runs the check program there through
 * RunChild under CheckLimits, removes the folder and turns the output into a Verdict with
 * JudgeCheck. ServerDataHash uses the same folder-and-child path once, with --data-hash, to learn
 * the hash every header is compared with. Each Verifier thread claims a flight with a lease,
 * verifies it, and then writes the verdict or releases the claim, while stop_, mutex_ and woken_
 * let Wake and Stop cut its waits short.
 */
#include "verifier.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "check_runner.h"
#include "board_limits.h"
#include "day.h"
#include "replay_header.h"

namespace board {
namespace fs = std::filesystem;

// Linked into every check folder; MakeCheckFolder gives up and returns empty if any one of these
// links cannot be created.
const char* const kGameDataFiles[4] = {"crfighter.3ds", "font.txt", "font_tech.tga", "font_vimra.tga"};
namespace {
// The replay is written under this name, and the same name is the check's only argument and what
// JudgeCheck looks for at the start of the check's line.
const char kFlightFile[] = "flight.orvr";
// Reasons for refusals decided from the header alone, without running the check.
const char kOtherData[] = "recorded with other game data";
const char kNotTheDays[] = "not the day's flight";
const char kDayClosed[] = "the day is closed";
// Without a wake-up (another server's flights on PostgreSQL) the queue is looked at this often.
const auto kPoll = std::chrono::milliseconds(500);
}  // namespace

// Milliseconds since the Unix epoch on the system clock, used for claim times, lease ends and
// verdict times.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string MakeCheckFolder(const std::string& root, const std::string& gameDataDir) {
    std::error_code ec;
    // The error is not checked here: if root is still missing, mkdtemp fails below and the empty
    // result reports it.
    fs::create_directories(root, ec);
    std::string pattern = root + "/check-XXXXXX";
    // mkdtemp writes the random suffix into pattern's own buffer, so on success pattern holds the
    // created folder's path.
    if (!mkdtemp(pattern.data())) return "";
    for (const char* name : kGameDataFiles) {
        // The target is made absolute because a relative link target would resolve against the
        // check folder, not the server's working directory.
        fs::create_symlink(fs::absolute(fs::path(gameDataDir) / name), fs::path(pattern) / name, ec);
        if (ec) {
            // Takes away the folder together with the links made so far, so a failure leaves
            // nothing behind.
            RemoveFolder(pattern);
            return "";
        }
    }
    return pattern;
}

void RemoveFolder(const std::string& path) {
    std::error_code ec;
    // Errors are swallowed, and a path that does not exist is simply left as it is.
    fs::remove_all(path, ec);
}

// Runs with the default limits and no stop flag, and throws if no folder can be made.
uint64_t ServerDataHash(const VerifierConfig& config) {
    std::string folder = MakeCheckFolder(config.scratchRoot, config.gameDataDir);
    if (folder.empty()) throw std::runtime_error("cannot make a folder for the check under " + config.scratchRoot);
    std::string err;
    CheckRun run = RunChild(config.checkProgram, {"--data-hash"}, folder, CheckLimits(), nullptr, &err);
    RemoveFolder(folder);
    // Only the first line of output counts; with no newline, find gives npos and the whole output
    // is taken.
    std::string line = run.out.substr(0, run.out.find('\n'));
    // Exactly 16 lowercase hex digits are accepted, so stoull below always fits in 64 bits;
    // "0123456789abcdef" becomes 0x0123456789abcdef.
    if (!run.finished || run.exitCode != 0 || line.size() != 16 ||
        line.find_first_not_of("0123456789abcdef") != std::string::npos)
        throw std::runtime_error("'" + config.checkProgram + " --data-hash' did not give the data hash: " + line +
                                 " " + err);
    return std::stoull(line, nullptr, 16);
}

Verdict VerifyFlight(const VerifierConfig& config, uint64_t serverHash, const std::vector<uint8_t>& replay,
                     int64_t receivedMs, const std::atomic<bool>* stop) {
    ReplayHeader header;
    // A header that cannot be read skips both header checks, and the check itself names what is
    // wrong with the file.
    const bool read = ReadReplayHeader(replay.data(), replay.size(), &header) == HeaderResult::Ok;
    if (read && header.dataHash != serverHash) {
        Verdict v;
        v.reason = kOtherData;
        return v;
    }
    // A day's flight races on that day's stars and catches: it must start from its date's
    // two states (the check replays whatever states the file holds, so it is for the board
    // to hold them to the date), and it ranks only while its day's board is open.
    if (read && header.dayFlight) {
        Verdict v;
        // States are computed only for a real date; the IsDay test just below refuses other days
        // before states is compared.
        const DayStates states = IsDay(header.day) ? DayStatesOf(header.day) : DayStates{};
        if (!IsDay(header.day) || header.randomState != states.main || header.kindState != states.kinds) {
            v.reason = kNotTheDays;
            return v;
        }
        if (!DayOpenAt(header.day, receivedMs)) {
            v.reason = kDayClosed;
            return v;
        }
    }
    // Anything else wrong with the file is the check's to name.
    Verdict retry;
    // A retry verdict means the host could not run the check (no folder, a failed write, no
    // start); it says nothing against the flight.
    retry.retry = true;
    std::string folder = MakeCheckFolder(config.scratchRoot, config.gameDataDir);
    if (folder.empty()) return retry;
    std::ofstream file(folder + "/" + kFlightFile, std::ios::binary);
    file.write(reinterpret_cast<const char*>(replay.data()), std::streamsize(replay.size()));
    file.close();
    // The stream state is tested after close, so it catches a failed flush as well as a failed
    // write.
    if (!file) {
        RemoveFolder(folder);
        return retry;
    }
    std::string err;
    ChildLimits limits = CheckLimits();
    // A positive checkSeconds replaces only the wall-clock deadline; the other limits stay as
    // CheckLimits gives them.
    if (config.checkSeconds > 0) limits.wallSeconds = config.checkSeconds;
    CheckRun run = RunChild(config.checkProgram, {kFlightFile}, folder, limits, stop, &err);
    RemoveFolder(folder);
    // A check that started but crashed, hung or was stopped still goes to JudgeCheck, which gives
    // kDidNotFinish for a run that did not finish.
    if (!run.started) return retry;
    Verdict v = JudgeCheck(run, kFlightFile);
    // For the host: what the check said on its way out, when it did not finish.
    if (v.reason == kDidNotFinish && !err.empty())
        std::fprintf(stderr, "orvendale-board: the check said: %s\n", err.substr(0, err.find('\n')).c_str());
    return v;
}

// Only a reference to store is kept, so the Store must outlive this Verifier; no thread runs until
// Start.
Verifier::Verifier(Store& store, VerifierConfig config, uint64_t serverHash)
    : store_(store), config_(std::move(config)), serverHash_(serverHash) {}

// Stops and joins every thread before the members they use are destroyed.
Verifier::~Verifier() { Stop(); }

void Verifier::Start() {
    // Each thread runs Loop on this object; a threads count of zero or less starts none.
    for (int i = 0; i < config_.threads; ++i) threads_.emplace_back([this] { Loop(); });
}

void Verifier::Wake() {
    std::lock_guard<std::mutex> lock(mutex_);
    // woken_ is set under the mutex, so a thread about to test its wait predicate cannot miss the
    // wake.
    woken_ = true;
    wake_.notify_all();
}

void Verifier::Stop() {
    // stop_ is set before Wake so that the woken threads see it in their predicate; clearing
    // threads_ afterwards makes a second Stop, as from the destructor, join nothing.
    stop_ = true;
    Wake();
    for (auto& t : threads_) t.join();
    threads_.clear();
}

void Verifier::Loop() {
    while (!stop_) {
        std::optional<Claim> claim;
        try {
            int64_t now = NowMs();
            const int deadline = config_.checkSeconds > 0 ? config_.checkSeconds : limits::kCheckWallSeconds;
            // The cast to int64_t comes before the products, so the lease length in milliseconds
            // does not overflow int; with a 20 s deadline and a factor of 3 the lease ends 60000
            // ms after now.
            claim = store_.ClaimOldestWaiting(config_.owner, now, now + int64_t(limits::kLeaseDeadlines) * deadline * 1000);
        } catch (const std::exception& e) {
            // A claim that throws is treated as no claim, and the thread waits one poll before
            // trying again.
            std::fprintf(stderr, "orvendale-board: claiming a flight: %s\n", e.what());
        }
        if (!claim) {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait_for(lock, kPoll, [this] { return woken_ || stop_.load(); });
            // Cleared after the wait so that the next empty queue blocks again rather than looping
            // at once.
            woken_ = false;
            continue;
        }
        // Runs outside the mutex, so Wake and Stop are never blocked for the length of a check;
        // &stop_ lets Stop kill the check in hand.
        Verdict v = VerifyFlight(config_, serverHash_, claim->replay, claim->receivedMs, &stop_);
        try {
            // Releasing and pausing a second keeps a persistent host problem from spinning; the
            // pause ends early on Stop.
            if (v.retry && !stop_) {
                std::fprintf(stderr, "orvendale-board: flight %lld: the check could not be run; it waits again\n",
                             static_cast<long long>(claim->id));
                store_.Release(claim->id, config_.owner);
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stop_.load(); });
                continue;
            }
            if (stop_) {
                // The check was cut short by the stop, not by the flight: it waits again.
                store_.Release(claim->id, config_.owner);
                break;
            }
            // A false result means the claim's lease had run out, and the verdict is dropped
            // rather than written.
            bool written = store_.WriteVerdict(claim->id, config_.owner, v, NowMs());
            // The temporary string from the concatenation lives to the end of the full expression,
            // so its c_str stays valid through the fprintf.
            std::fprintf(stderr, "orvendale-board: flight %lld: %s%s\n", static_cast<long long>(claim->id),
                         v.exact ? "exact" : ("refused: " + v.reason).c_str(),
                         written ? "" : " (the claim had expired; not written)");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "orvendale-board: writing flight %lld's verdict: %s\n",
                         static_cast<long long>(claim->id), e.what());
        }
    }
}

}  // namespace board
