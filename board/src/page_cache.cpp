/*
 * Keeps built pages by key for ttl_, so that at most one caller at a time rebuilds a stale page
 * while the others get the old text.
 */
#include "app.h"

namespace board {

std::string PageCache::Get(const std::string& key, const std::function<std::string()>& make) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        auto it = pages_.find(key);
        if (it != pages_.end() && it->second.made_once) {
            // A stale page that another caller is already rebuilding is served as it is, rather
            // than built twice.
            if (now - it->second.made < ttl_ || it->second.making) return it->second.text;
            it->second.making = true;
        } else if (it == pages_.end()) {
            // Keys come from the query string: a stranger could make them without end.
            if (pages_.size() > 1000) pages_.clear();
            pages_[key].making = true;
        }
    }
    std::string page;
    try {
        page = make();
    } catch (...) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = pages_.find(key);
        if (it != pages_.end()) it->second.making = false;
        throw;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    Page& p = pages_[key];
    // The page is stored with the current time and marked as made and no longer being made.
    p = Page{std::chrono::steady_clock::now(), page, false, true};
    return page;
}

}  // namespace board
