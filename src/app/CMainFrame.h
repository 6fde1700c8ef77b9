#pragma once

#include <QWidget>

#include "ticker/CTickerWnd.h"

// The hidden main window. It is never shown; it owns the strip, which lives
// exactly as long as the frame.
class CMainFrame : public QWidget {
    Q_OBJECT
public:
    CMainFrame();

    // Creates the strip at the bottom-right of the primary screen's work area.
    bool Create();
    CTickerWnd& Ticker() { return ticker_; }

signals:
    // The strip was destroyed; the program should end.
    void finished();

private:
    CTickerWnd ticker_;
};
