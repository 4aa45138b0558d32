#include "rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace board {

RateLimiter::RateLimiter(double size, double refillPerSecond, size_t maxAddresses)
    : size_(size), refill_(refillPerSecond), maxAddresses_(maxAddresses) {}

int RateLimiter::Take(const std::string& address, double cost, double nowSeconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = buckets_.find(address);
    if (it == buckets_.end()) {
        if (buckets_.size() >= maxAddresses_) Forget(nowSeconds);
        it = buckets_.emplace(address, Bucket{size_, nowSeconds}).first;
    }
    Bucket& b = it->second;
    b.tokens = std::min(size_, b.tokens + (nowSeconds - b.at) * refill_);
    b.at = nowSeconds;
    if (b.tokens >= cost) {
        b.tokens -= cost;
        return 0;
    }
    return std::max(1, int(std::ceil((cost - b.tokens) / refill_)));
}

// Buckets that have filled up again say nothing a fresh one would not: they go first.
// When every address is busy, the table is cleared rather than grown without end.
void RateLimiter::Forget(double nowSeconds) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        if (it->second.tokens + (nowSeconds - it->second.at) * refill_ >= size_) it = buckets_.erase(it);
        else ++it;
    }
    if (buckets_.size() >= maxAddresses_) buckets_.clear();
}

}  // namespace board
