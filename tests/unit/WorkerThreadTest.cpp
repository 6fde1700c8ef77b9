/*
 * Drives WorkerThread through a subclass whose one pass can be held in a sleep loop until the test
 * clears hold or a stop is requested. Each test checks the messages posted to a
 * RecordingPostTarget, the worker state and the stop flag. The cases are a normal pass, a stop
 * during a pass, a restart while the old pass is still ending, a suspended start and destruction
 * of a running worker.
 */
#include "feeds/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "RecordingPostTarget.h"

namespace {

using namespace std::chrono_literals;

// A pass that can be held until the test lets it finish.
class HeldWorker : public WorkerThread {
public:
    // Stopping here joins the thread while the derived members that Run reads still exist; the
    // base destructor runs only after they are destroyed.
    ~HeldWorker() override { Stop(); }

    std::atomic<bool> hold{false};
    std::atomic<bool> entered{false};
    std::atomic<bool> sawStop{false};
    std::atomic<int> passes{0};

protected:
    // Counts passes and records whether the pass left because of a stop, so the tests can tell a
    // stop from a normal end.
    void Run() override {
        entered = true;
        ++passes;
        while (hold && !StopRequested()) std::this_thread::sleep_for(1ms);
        sawStop = StopRequested();
        FinishPass();
    }
};

// Polls for at most about 20 seconds (20000 × 1 ms) and returns either way; a timeout shows up as
// a failed expectation afterwards.
void WaitUntil(const std::atomic<bool>& flag) {
    for (int i = 0; i < 20000 && !flag; ++i) std::this_thread::sleep_for(1ms);
}

TEST(WorkerThread, NormalPassPostsStartPassAndDoneOnce) {
    RecordingPostTarget target;
    HeldWorker worker;
    worker.SetDoneMessage(MessageIds::kUpdateDone);
    ASSERT_TRUE(worker.Start(&target));
    ASSERT_TRUE(target.WaitFor(MessageIds::kUpdateDone));
    worker.Stop();  // joins the finished thread
    using M = RecordingPostTarget::Message;
    EXPECT_EQ(target.Messages(), (std::vector<M>{{MessageIds::kWorkerStart, 0},
                                                 {MessageIds::kWorkerPass, 0},
                                                 {MessageIds::kUpdateDone, 0}}));
    EXPECT_EQ(worker.GetState(), WorkerThread::kFinished);
    EXPECT_EQ(worker.passes, 1);

    // Every start is a new pass on a new thread.
    ASSERT_TRUE(worker.Start(&target));
    ASSERT_TRUE(target.WaitFor(MessageIds::kUpdateDone, 2));
    worker.Stop();
    EXPECT_EQ(worker.passes, 2);
}

TEST(WorkerThread, StopEndsThePassWithoutDoneMessage) {
    RecordingPostTarget target;
    HeldWorker worker;
    worker.hold = true;
    ASSERT_TRUE(worker.Start(&target));
    WaitUntil(worker.entered);
    EXPECT_TRUE(worker.IsRunning());
    EXPECT_FALSE(worker.Start(&target));  // one pass at a time
    worker.Stop();
    EXPECT_TRUE(worker.sawStop);
    // A pass ended by a stop leaves the state at kStopRequested and, as the count below checks,
    // posts no kWorkerDone.
    EXPECT_EQ(worker.GetState(), WorkerThread::kStopRequested);
    EXPECT_EQ(target.Count(MessageIds::kWorkerDone), 0);
    EXPECT_TRUE(worker.StopFlag()->load());
}

TEST(WorkerThread, NewStartAfterRequestStopWaitsForTheOldThread) {
    RecordingPostTarget target;
    HeldWorker worker;
    worker.hold = true;
    ASSERT_TRUE(worker.Start(&target));
    WaitUntil(worker.entered);
    worker.RequestStop();
    worker.hold = false;
    // This Start waits for the old thread, which leaves its loop on the stop request, then clears
    // the stop flag so the new pass runs to its end: two passes, but only the second posts a done
    // message.
    ASSERT_TRUE(worker.Start(&target));
    EXPECT_FALSE(worker.StopFlag()->load());
    ASSERT_TRUE(target.WaitFor(MessageIds::kWorkerDone));
    worker.Stop();
    EXPECT_EQ(worker.passes, 2);
    EXPECT_EQ(target.Count(MessageIds::kWorkerDone), 1);
}

TEST(WorkerThread, SuspendedStartRunsOnlyWhenResumed) {
    RecordingPostTarget target;
    HeldWorker worker;
    ASSERT_TRUE(worker.Start(&target, /*startSuspended=*/true));
    std::this_thread::sleep_for(20ms);
    // While suspended the thread runs no pass, so after 20 ms the count is still 0.
    EXPECT_EQ(worker.passes, 0);
    EXPECT_EQ(worker.GetState(), WorkerThread::kSuspended);
    worker.Resume();
    ASSERT_TRUE(target.WaitFor(MessageIds::kWorkerDone));
    worker.Stop();
    EXPECT_EQ(worker.passes, 1);
}

TEST(WorkerThread, DestroyingARunningWorkerStopsIt) {
    RecordingPostTarget target;
    {
        HeldWorker worker;
        worker.hold = true;
        ASSERT_TRUE(worker.Start(&target));
        WaitUntil(worker.entered);
    }
    // The destructor's Stop ended the held pass before it could finish normally, so nothing was
    // posted as done.
    EXPECT_EQ(target.Count(MessageIds::kWorkerDone), 0);
}

}  // namespace
