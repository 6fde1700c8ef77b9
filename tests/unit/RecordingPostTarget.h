/*
 * Stands in for a post target in tests. Post may run on any thread: it appends the message id and
 * wParam under the mutex and wakes any waiter, while WaitFor, Messages and Count read the same
 * list under that mutex.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "feeds/PostTarget.h"

// Collects posted messages from any thread; tests wait for one to arrive.
class RecordingPostTarget : public PostTarget {
public:
    struct Message {
        std::uint32_t id;
        std::intptr_t wParam;
        bool operator==(const Message&) const = default;
    };

    // The last argument is not recorded.
    void Post(std::uint32_t message, std::intptr_t wParam, std::intptr_t) override {
        std::lock_guard lock(mutex_);
        messages_.push_back({message, wParam});
        arrived_.notify_all();
    }

    // Waits until `message` has arrived `count` times.
    bool WaitFor(std::uint32_t message, int count = 1,
                 std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        // The predicate is checked before sleeping and after every wake-up. Messages posted before
        // the call therefore count, and spurious wake-ups do not end the wait. False means the
        // timeout ran out first.
        return arrived_.wait_for(lock, timeout, [&] { return CountLocked(message) >= count; });
    }

    std::vector<Message> Messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }

    int Count(std::uint32_t message) const {
        std::lock_guard lock(mutex_);
        return CountLocked(message);
    }

private:
    // Callers must already hold mutex_.
    int CountLocked(std::uint32_t message) const {
        int n = 0;
        for (const Message& m : messages_) n += m.id == message;
        return n;
    }

    // Mutable, so the const readers can lock it.
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Message> messages_;
};
