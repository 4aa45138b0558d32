// A cache of things made from the store that may be a moment old: the board is read far
// more often than it changes, and a second's delay is invisible beside a check's. Each
// key's value is made once while fresh; once it expires, one request makes it anew while
// the others take the one it replaces (a moment older) rather than all making it at once.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace board {

template <typename T>
class ShortLivedCache {
  public:
    explicit ShortLivedCache(std::chrono::milliseconds ttl) : ttl_(ttl) {}

    T Get(const std::string& key, const std::function<T()>& make) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            const auto now = std::chrono::steady_clock::now();
            auto it = items_.find(key);
            if (it != items_.end() && it->second.madeOnce) {
                if (now - it->second.made < ttl_ || it->second.making) return it->second.value;
                it->second.making = true;
            } else if (it == items_.end()) {
                // Keys come from the query string: a stranger could make them without end.
                if (items_.size() > kMaxKeys) items_.clear();
                items_[key].making = true;
            }
        }
        T value;
        try {
            value = make();
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = items_.find(key);
            if (it != items_.end()) it->second.making = false;
            throw;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        items_[key] = Item{std::chrono::steady_clock::now(), value, false, true};
        return value;
    }

  private:
    static constexpr size_t kMaxKeys = 1000;
    struct Item {
        std::chrono::steady_clock::time_point made;
        T value{};
        bool making = false;
        bool madeOnce = false;
    };
    std::chrono::milliseconds ttl_;
    std::mutex mutex_;
    std::map<std::string, Item> items_;
};

}  // namespace board
