#pragma once

#include "feeds/PostTarget.h"

class QObject;

// Delivers a worker's messages to a Qt object as WorkerMessageEvents, queued
// for the object's thread. The object must outlive the workers that post.
class WindowPostTarget : public PostTarget {
public:
    explicit WindowPostTarget(QObject* receiver) : receiver_(receiver) {}
    void Post(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam) override;

private:
    QObject* receiver_;
};
