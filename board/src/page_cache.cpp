#include "app.h"

namespace board {

std::string PageCache::Get(const std::string& key, const std::function<std::string()>& make) {
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = pages_.find(key);
        if (it != pages_.end() && now - it->second.first < ttl_) return it->second.second;
        // Keys come from the query string: a stranger could make them without end.
        if (pages_.size() > 1000) pages_.clear();
    }
    std::string page = make();
    std::lock_guard<std::mutex> lock(mutex_);
    pages_[key] = {now, page};
    return page;
}

}  // namespace board
