/*
 * Keeps the life of each pass in state_. StartWith joins any earlier thread, sets the state and
 * spawns ThreadProc. ThreadProc sleeps while the state is suspended, runs a pass while it is
 * running, and leaves on any other state. RequestStop moves a running or suspended state to a stop
 * request and sets the flag that transfers watch.
 */
#include "WorkerThread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>

WorkerThread::~WorkerThread() {
    Stop();
}

bool WorkerThread::StartWith(PostTarget* window, const std::function<void()>& adopt,
                             bool startSuspended) {
    const int state = GetState();
    if (state == kRunning || state == kSuspended) return false;
    Join();  // an earlier pass must be over before a new one touches its lists
    if (adopt) adopt();
    window_ = window;
    // The flag is cleared before the thread starts, so a stop left from an earlier pass does not
    // end the new one.
    stopRequested_ = false;
    state_ = startSuspended ? kSuspended : kRunning;
    try {
        thread_ = std::thread(&WorkerThread::ThreadProc, this);
    } catch (const std::system_error&) {
        // Going back to idle lets a later Start try again.
        state_ = kIdle;
        return false;
    }
    return true;
}

void WorkerThread::Resume() {
    int expected = kSuspended;
    state_.compare_exchange_strong(expected, kRunning);
}

void WorkerThread::Stop() {
    RequestStop();
    Join();
}

void WorkerThread::RequestStop() {
    int state = GetState();
    // When the weak exchange fails, it reloads `state`, so a pass that has just finished is left
    // alone.
    while ((state == kRunning || state == kSuspended) &&
           !state_.compare_exchange_weak(state, kStopRequested)) {
    }
    if (state == kRunning || state == kSuspended) stopRequested_ = true;
}

void WorkerThread::Join() {
    // A thread that is joining itself would throw, so Stop called from the worker thread only sets
    // the request.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void WorkerThread::Post(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam) {
    if (window_) window_->Post(message, wParam, lParam);
}

void WorkerThread::FinishPass() {
    int expected = kRunning;
    // Only a running state becomes finished, so a stop request survives and withholds the done
    // message.
    state_.compare_exchange_strong(expected, kFinished);
}

void WorkerThread::ThreadProc() {
    // Background work must never make the strip stutter: lowest priority.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
    Post(startMessage_);
    OnBegin();
    for (;;) {
        const int state = GetState();
        if (state == kSuspended) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else if (state == kRunning) {
            Post(passMessage_);
            Run();
            // Run ends a pass with FinishPass; one that forgot it still ends here.
            FinishPass();
        } else {
            break;
        }
    }
    OnEnd();
    if (GetState() != kStopRequested) Post(doneMessage_, doneWParam_);
}
