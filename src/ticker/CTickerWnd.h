#pragma once

#include <QBasicTimer>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "session/TickerSession.h"
#include "ticker/WindowPostTarget.h"
#include "ticker/core/PixelRect.h"
#include "ticker/core/StripGeometry.h"

class CFeedListWnd;
class CPictureStatic;
class CScrollStaticRev2;
class NotificationSound;
class QAction;
class TickerMenu;

// The strip on the desktop. It shows what the session holds: it hands the
// scroller one headline after another, plays the sound on news, carries out
// the popup menu's commands and forwards its timer and the workers' messages
// to the session, which keeps the program's state and files.
class CTickerWnd : public QWidget {
    Q_OBJECT
public:
    // The session must outlive the strip.
    explicit CTickerWnd(TickerSession& session);
    ~CTickerWnd() override;

    // Start-up: loads the session's files, creates the scroller, applies
    // topmost, transparency and size mode, starts the first update pass
    // (every feed fetched) and the half-second timer, and shows the strip at
    // `rect`.
    bool Create(const StripRect& rect);
    // Shutdown: stops the timer, the sound and the update pass, saves the
    // session's files, then reports finished(). Runs once.
    void Destroy();

    void SetNormalMode();
    void SetWideMode();
    void SetTopmost(bool on);
    // Opacity in percent (50 to 100).
    void ApplyTransparency(int percent);

    // The half-second tick (the timer calls it).
    void Tick();
    // Starts an update pass over the favourites into the headline list.
    void StartUpdate(bool checkModified);
    // The popup menu at a global position, as a right click on the strip's
    // left end opens it.
    void ShowMenu(const QPoint& globalPosition);
    // The option sheet over copies of the favourites, the site list and the
    // settings; after OK the session takes them over and the strip shows
    // them. Modal.
    void OpenOptions();
    // Replaces the notification sound (tests).
    void SetNotificationSound(std::unique_ptr<NotificationSound> sound);

    TickerSession& Session() { return session_; }
    const TickerSession& Session() const { return session_; }
    CScrollStaticRev2* Scroller() const { return scroller_; }
    CPictureStatic* Banner() const { return banner_; }
    // The open drop-down list, or null.
    CFeedListWnd* List() const;
    TickerMenu* Menu() const { return menu_; }
    StripRect CurrentRect() const;
    StripRect WorkArea() const;

signals:
    // The strip has been destroyed and its files are saved: time to end.
    void finished();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void MoveTo(const StripRect& rect, bool wide);
    void RetuneTimer();
    void OnUpdateDone(std::intptr_t tag);
    void OnNextHeadline();
    void OnNextInfo();
    void ShowBuiltInBanner();
    void OnShowList(int which);
    void CloseList();
    PixelRect ListRect() const;
    void OnOpenItem(const RssItem& item);
    void OnMenuCommand(QAction* action);
    void ApplySheet(const TickerSession::SheetConfirmation& done);

    TickerSession& session_;
    std::unique_ptr<NotificationSound> sound_;
    CScrollStaticRev2* scroller_ = nullptr;  // a child widget
    CPictureStatic* banner_ = nullptr;       // a child widget
    QPointer<CFeedListWnd> list_;            // deletes itself when it closes
    int listKind_ = 0;                       // 1 the feed list, 2 the info list
    // Where the strip was grabbed, while it is dragged by hand (no window
    // manager to move it).
    std::optional<QPoint> dragOffset_;
    TickerMenu* menu_ = nullptr;  // a child object
    QBasicTimer timer_;
    int tickPeriod_ = 0;
    bool created_ = false;
    bool destroyed_ = false;
    WindowPostTarget postTarget_{this};
};
