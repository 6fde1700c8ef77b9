#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "MessageIds.h"
#include "PostTarget.h"

// Runs one pass of background work per Start on a new thread and reports
// through posted messages: a start message when the thread begins, a pass
// message before the pass, and the done message after a pass that was not
// asked to stop. The lists a pass works on belong to it from Start until its
// done message, so they need no locks.
//
// Classes that override Run must call Stop() in their own destructor, so that
// the thread has ended before their part of the object goes away.
class WorkerThread {
public:
    enum State : int { kIdle = 0, kFinished = 1, kStopRequested = 2, kSuspended = 3, kRunning = 4 };

    WorkerThread() = default;
    virtual ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts a new pass; false while one is running or suspended. Waits for
    // an earlier thread (one that was asked to stop) to end first.
    bool Start(PostTarget* window, bool startSuspended = false) {
        return StartWith(window, {}, startSuspended);
    }
    // Lets a suspended start run.
    void Resume();
    // Asks the pass to stop and waits until its thread has ended.
    void Stop();
    // Asks the pass to stop without waiting.
    void RequestStop();

    int GetState() const { return state_.load(); }
    bool IsRunning() const { return GetState() == kRunning; }
    // Set while a stop has been asked for; network transfers watch it.
    const std::atomic<bool>* StopFlag() const { return &stopRequested_; }

    // The done message, and the wParam it carries: workers that share a done
    // message tell their passes apart by it.
    void SetDoneMessage(std::uint32_t message, std::intptr_t wParam = 0) {
        doneMessage_ = message;
        doneWParam_ = wParam;
    }
    std::uint32_t GetDoneMessage() const { return doneMessage_; }

protected:
    virtual void OnBegin() {}
    virtual void Run() = 0;
    virtual void OnEnd() {}

    // Start, with `adopt` run once the earlier thread has ended and before the
    // new one begins: the place to take over the new pass's parameters, which
    // the old thread may still have been reading.
    bool StartWith(PostTarget* window, const std::function<void()>& adopt, bool startSuspended);

    void Post(std::uint32_t message, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
    bool StopRequested() const { return GetState() == kStopRequested; }
    // The end of a pass: running becomes finished, a stop request is kept.
    void FinishPass();

private:
    void ThreadProc();
    void Join();

    std::uint32_t startMessage_ = MessageIds::kWorkerStart;
    std::uint32_t doneMessage_ = MessageIds::kWorkerDone;
    std::intptr_t doneWParam_ = 0;
    std::uint32_t passMessage_ = MessageIds::kWorkerPass;
    std::atomic<int> state_{kIdle};
    std::atomic<bool> stopRequested_{false};
    PostTarget* window_ = nullptr;
    std::thread thread_;
};
