// Every number that bounds what a stranger may make the board do, in one place, so that
// the README's table and the code cannot drift apart.
#pragma once

#include <cstddef>
#include <cstdint>

namespace board::limits {

// A flight's own recording holds about 4 kB a second of flight; 8 MiB is half an hour,
// far beyond any flight the game's energy allows. A larger body is cut off unread.
constexpr size_t kMaxReplayBytes = 8u << 20;
// The whole POST body: the replay, the name, the token and the form's framing.
constexpr size_t kMaxBodyBytes = kMaxReplayBytes + 16u * 1024u;

// A name: 1 to 24 printable characters (UTF-8 allowed, counted as characters).
constexpr size_t kMinNameChars = 1;
constexpr size_t kMaxNameChars = 24;
// A token: 32 random bytes, sent as 64 hex digits.
constexpr size_t kTokenBytes = 32;

// Per address: a bucket of this many requests, refilled at this rate. Reads and posts
// share it; a post costs more, since it may cost a check.
constexpr double kBucketSize = 60.0;
constexpr double kBucketRefillPerSecond = 20.0;
constexpr double kPostCost = 6.0;
constexpr double kReadCost = 1.0;
// Addresses remembered at most; the fullest buckets are forgotten first when it is full.
constexpr size_t kMaxTrackedAddresses = 65536;

// Flights accepted and not yet verified, at most; beyond it a post gets 503.
constexpr int64_t kMaxWaitingFlights = 1000;
// Retry-After for 503, in seconds.
constexpr int kQueueFullRetrySeconds = 30;

// The check, as a child process.
constexpr int kCheckCpuSeconds = 60;
constexpr uint64_t kCheckAddressSpaceBytes = 1ull << 30;
constexpr int kCheckOpenFiles = 32;
constexpr int kCheckWallSeconds = 90;
// How much lower its scheduling priority is than the board's (nice): the board's answers
// come before the checks.
constexpr int kCheckNiceness = 10;
// What is read of its output; the rest is discarded.
constexpr size_t kCheckOutputBytes = 64u * 1024u;
// A claim lasts twice the check's wall-clock deadline (which --check-seconds may change):
// a server that dies leaves its claim to expire, and the flight is waiting again.
constexpr int kLeaseDeadlines = 2;

// The board's pages.
constexpr int kBoardPageRows = 100;
// Today's best shown beside the all-time board on its first page.
constexpr int kTodayRows = 10;
constexpr int kMaxBoardPage = 100000;

// HTTP.
constexpr int kReadTimeoutSeconds = 10;
constexpr int kWriteTimeoutSeconds = 10;
constexpr int kHttpThreads = 64;
constexpr int kListenBacklog = 1024;

}  // namespace board::limits
