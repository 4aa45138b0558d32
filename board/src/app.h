// What the HTTP side shares: the store, the verifier to wake, the rate limiter, the site
// folder, and short-lived caches of what the board's pages are made of.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "rate_limiter.h"
#include "short_lived_cache.h"
#include "store.h"
#include "verifier.h"

namespace board {

// The board's short-lived caches: whole pages by their query; under them, the parts a
// name's view shares with the page it stands on (the page's rows, the board's size), so
// that a view of one of thousands of names reads the store once, for the name's rows.
struct BoardCaches {
    explicit BoardCaches(std::chrono::milliseconds ttl) : pages(ttl), rows(ttl), counts(ttl) {}
    ShortLivedCache<std::string> pages;
    ShortLivedCache<std::vector<Entry>> rows;
    ShortLivedCache<BoardCounts> counts;
};

struct App {
    Store& store;
    Verifier* verifier = nullptr;
    std::string siteRoot;  // a real path
    bool rateLimit = true;
    bool behindProxy = false;
    RateLimiter limiter;
    BoardCaches cache;
    int port = 0;  // the port the board listens on
    int64_t maxWaiting = 0;  // the verification queue's bound
};

}  // namespace board
