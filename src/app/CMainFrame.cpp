/*
 * The constructor hands the session to the strip and relays its finished signal. Create places the
 * strip from the primary screen's work area.
 */
#include "CMainFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <utility>

CMainFrame::CMainFrame(TickerSession::Setup setup) : session_(std::move(setup)), ticker_(session_) {
    setWindowTitle(QStringLiteral("RssScroda"));
    connect(&ticker_, &CTickerWnd::finished, this, &CMainFrame::finished);
}

bool CMainFrame::Create() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen no strip is created and the call fails.
    if (!screen) return false;
    const QRect area = screen->availableGeometry();
    // Edges as left, top, right, bottom: a 1920×1040 area at the origin gives {0, 0, 1920, 1040}.
    const StripRect workArea{area.x(), area.y(), area.x() + area.width(), area.y() + area.height()};
    return ticker_.Create(StripGeometry::Initial(workArea));
}
