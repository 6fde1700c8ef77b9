#pragma once

#include <QEvent>
#include <cstdint>

// A message a worker posted, delivered on the user-interface thread as an
// event whose type is the message's value.
class WorkerMessageEvent : public QEvent {
public:
    WorkerMessageEvent(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam)
        : QEvent(static_cast<QEvent::Type>(message)), wParam_(wParam), lParam_(lParam) {}

    std::intptr_t wParam() const { return wParam_; }
    std::intptr_t lParam() const { return lParam_; }

private:
    std::intptr_t wParam_;
    std::intptr_t lParam_;
};
