// A bound for a wait that has none of its own: a blocking call, a child process, the whole
// program run inside a test. Past it, the test program says on standard error what it was
// waiting for and ends with a failure, in seconds rather than at the test runner's
// timeout (a wait that never ends would otherwise hang the run, and say nothing).
//
//   Deadline deadline(10, "WaitMessage to wake for a key pushed 300 ms in");
//   ... the wait ...        // the deadline is off once it goes out of scope
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class Deadline {
public:
    Deadline(double seconds, std::string what);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool over_ = false;
    std::thread watch_;
};
