#include "WindowPostTarget.h"

#include <QCoreApplication>

#include "WorkerMessageEvent.h"

void WindowPostTarget::Post(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam) {
    QCoreApplication::postEvent(receiver_, new WorkerMessageEvent(message, wParam, lParam));
}
