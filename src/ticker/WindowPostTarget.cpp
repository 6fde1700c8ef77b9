#include "WindowPostTarget.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include "WorkerMessageEvent.h"

#if defined(__SANITIZE_THREAD__)
#define RSSSCRODA_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define RSSSCRODA_TSAN 1
#endif
#endif

#ifdef RSSSCRODA_TSAN
#include <sanitizer/tsan_interface.h>
#endif

namespace {

// The happens-before edge that Qt's posted-event queue gives each event, from
// the posting thread to the one that handles it. Only ThreadSanitizer builds
// need it spelled out; elsewhere these are empty.
void HandOver(QEvent* event) {
#ifdef RSSSCRODA_TSAN
    __tsan_release(event);
#else
    (void)event;
#endif
}

void TakeOver(QEvent* event) {
#ifdef RSSSCRODA_TSAN
    __tsan_acquire(event);
#else
    (void)event;
#endif
}

}  // namespace

// Lives on the receiver's thread and receives nothing but worker messages.
class WindowPostTarget::Mailbox : public QObject {
public:
    explicit Mailbox(QObject* receiver) : receiver_(receiver) { moveToThread(receiver->thread()); }

    bool event(QEvent* event) override {
        TakeOver(event);  // before anything reads the event or what the worker wrote
        if (!dynamic_cast<WorkerMessageEvent*>(event)) return QObject::event(event);
        QCoreApplication::sendEvent(receiver_, event);
        return true;
    }

private:
    QObject* receiver_;
};

WindowPostTarget::WindowPostTarget(QObject* receiver)
    : mailbox_(std::make_unique<Mailbox>(receiver)) {}

WindowPostTarget::~WindowPostTarget() = default;

void WindowPostTarget::Post(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam) {
    auto* event = new WorkerMessageEvent(message, wParam, lParam);
    HandOver(event);
    QCoreApplication::postEvent(mailbox_.get(), event);
}
