#include "tests/support/deadline.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

Deadline::Deadline(double seconds, std::string what) {
    watch_ = std::thread([this, seconds, what] {
        std::unique_lock<std::mutex> lock(mutex_);
        if (done_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return over_; }))
            return;
        std::fprintf(stderr, "FAILED: waited %g s for %s; it did not come\n", seconds, what.c_str());
        std::fflush(stderr);
        // The test's own thread is stuck in the wait: only ending the program ends it.
        std::_Exit(1);
    });
}

Deadline::~Deadline() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        over_ = true;
    }
    done_.notify_all();
    watch_.join();
}
