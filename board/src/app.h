// What the HTTP side shares: the store, the verifier to wake, the rate limiter, the site
// folder, and a short-lived cache of the board's pages (the board is read far more often
// than it changes; a second's delay is invisible beside a check's).
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "rate_limiter.h"
#include "store.h"
#include "verifier.h"

namespace board {

class PageCache {
  public:
    explicit PageCache(std::chrono::milliseconds ttl) : ttl_(ttl) {}
    // The page under `key`, made by `make` when it is older than the time to live. While
    // one request makes a page anew, the others take the one it replaces (a moment older)
    // rather than all making it at once the moment it expires.
    std::string Get(const std::string& key, const std::function<std::string()>& make);

  private:
    struct Page {
        std::chrono::steady_clock::time_point made;
        std::string text;
        bool making = false;
        bool made_once = false;
    };
    std::chrono::milliseconds ttl_;
    std::mutex mutex_;
    std::map<std::string, Page> pages_;
};

struct App {
    Store& store;
    Verifier* verifier = nullptr;
    std::string siteRoot;  // a real path
    bool rateLimit = true;
    bool behindProxy = false;
    RateLimiter limiter;
    PageCache cache;
    int port = 0;  // the port the board listens on
    int64_t maxWaiting = 0;  // the verification queue's bound
};

}  // namespace board
