#pragma once

#include <QWidget>

#include "session/TickerSession.h"
#include "ticker/CTickerWnd.h"

// The hidden main window. It is never shown; it owns the program's session
// and the strip that shows it, which live exactly as long as the frame.
class CMainFrame : public QWidget {
    Q_OBJECT
public:
    explicit CMainFrame(TickerSession::Setup setup);

    // Creates the strip at the bottom-right of the primary screen's work area.
    bool Create();
    CTickerWnd& Ticker() { return ticker_; }
    TickerSession& Session() { return session_; }

signals:
    // The strip was destroyed; the program should end.
    void finished();

private:
    // The session is declared first: the strip, which takes it by reference,
    // goes first.
    TickerSession session_;
    CTickerWnd ticker_;
};
