#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "feeds/PostTarget.h"

// Lets a benchmark wait for a worker's done message: `message` is the one
// the worker posts when its pass ends.
class DoneWaiter : public PostTarget {
public:
    explicit DoneWaiter(std::uint32_t message) : message_(message) {}

    void Post(std::uint32_t message, std::intptr_t, std::intptr_t) override {
        if (message != message_) return;
        std::lock_guard lock(mutex_);
        ++done_;
        arrived_.notify_all();
    }
    // Until `count` done messages have arrived in all.
    void WaitFor(int count) {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [&] { return done_ >= count; });
    }

private:
    const std::uint32_t message_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    int done_ = 0;
};
