#pragma once

#include <cstdint>

// Where a worker thread reports: messages are queued for the receiver's
// thread and never handled on the worker's own thread.
class PostTarget {
public:
    virtual ~PostTarget() = default;
    // Must be safe to call from any thread.
    virtual void Post(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam) = 0;
};
