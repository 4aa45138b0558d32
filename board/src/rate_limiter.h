// A small token bucket per address: a burst of kBucketSize, refilled at
// kBucketRefillPerSecond. A request that finds too little in its bucket is told how many
// seconds to wait (Retry-After).
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace board {

class RateLimiter {
  public:
    RateLimiter(double size, double refillPerSecond, size_t maxAddresses);
    // Takes `cost` from the address's bucket at time `nowSeconds`: 0 when allowed, else
    // the whole seconds until it would be.
    int Take(const std::string& address, double cost, double nowSeconds);

  private:
    struct Bucket {
        double tokens;
        double at;
    };
    void Forget(double nowSeconds);
    double size_, refill_;
    size_t maxAddresses_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace board
