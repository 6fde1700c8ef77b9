#pragma once

#include <memory>

#include "feeds/PostTarget.h"

class QObject;

// Delivers a worker's messages to a Qt object as WorkerMessageEvents, queued
// for the object's thread. The object must outlive the workers that post.
//
// The events pass through a small mailbox object of ours that hands each one
// to the receiver. Qt's queue orders everything the worker did before posting
// a message before that message's delivery; the mailbox states that edge for
// ThreadSanitizer too, which cannot see inside the uninstrumented Qt library.
class WindowPostTarget : public PostTarget {
public:
    explicit WindowPostTarget(QObject* receiver);
    ~WindowPostTarget() override;
    WindowPostTarget(const WindowPostTarget&) = delete;
    WindowPostTarget& operator=(const WindowPostTarget&) = delete;

    void Post(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam) override;

private:
    class Mailbox;
    std::unique_ptr<Mailbox> mailbox_;
};
