// Verifies waiting flights, oldest first: claims one, refuses it at once when its header
// says it was recorded with other game data, or is a day's flight that is not that day's
// or came after its day closed, otherwise runs the game's check on it in a
// scratch folder holding only the game's data files and the flight, and writes the
// verdict. Stopping kills a check in hand and puts its flight back to waiting.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "check_verdict.h"
#include "store.h"

namespace board {

struct VerifierConfig {
    std::string checkProgram;   // orvendale-check
    std::string gameDataDir;    // the game's data files
    std::string scratchRoot;    // where the checks' folders are made
    std::string owner;          // this server's name in claims
    int threads = 1;
    int checkSeconds = 0;       // the check's wall-clock deadline; 0: limits.h's
};

// The data files a check's folder holds.
extern const char* const kGameDataFiles[4];

// Makes a scratch folder under `root` holding links to the game's data files; returns
// its path, or empty on failure.
std::string MakeCheckFolder(const std::string& root, const std::string& gameDataDir);
void RemoveFolder(const std::string& path);

// The hash of the server's game data as the check reads it (`orvendale-check
// --data-hash` in a folder of them); throws when the check cannot say.
uint64_t ServerDataHash(const VerifierConfig& config);

// Judges one flight's bytes (header, then the check); `receivedMs` is when the flight came
// in, which a day's flight is judged on.
Verdict VerifyFlight(const VerifierConfig& config, uint64_t serverHash, const std::vector<uint8_t>& replay,
                     int64_t receivedMs, const std::atomic<bool>* stop);

class Verifier {
  public:
    Verifier(Store& store, VerifierConfig config, uint64_t serverHash);
    ~Verifier();
    void Start();
    // A flight was accepted: look now rather than at the next poll.
    void Wake();
    void Stop();

  private:
    void Loop();
    Store& store_;
    VerifierConfig config_;
    uint64_t serverHash_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = false;
    std::vector<std::thread> threads_;
};

int64_t NowMs();

}  // namespace board
