#pragma once

#include <QBasicTimer>
#include <QWidget>
#include <memory>
#include <string>

#include "feeds/HttpOptions.h"
#include "feeds/UpdateWorker.h"
#include "storage/DataFolders.h"
#include "storage/ItemList.h"
#include "storage/SiteList.h"
#include "storage/TickerOption.h"
#include "ticker/WindowPostTarget.h"
#include "ticker/core/HeadlineRotation.h"
#include "ticker/core/StripGeometry.h"
#include "ticker/core/TickerSchedule.h"

class CScrollStaticRev2;
class NotificationSound;
class QAction;
class TickerMenu;

// The strip on the desktop and the hub of the running program: it owns the
// settings, the subscriptions and the headline list, runs the update passes
// on its half-second timer, hands the scroller one headline after another,
// plays the sound on news, carries out the popup menu's commands, and saves
// everything when it is destroyed.
class CTickerWnd : public QWidget {
    Q_OBJECT
public:
    // What the strip is doing besides scrolling; the timer starts nothing
    // while it is not idle.
    enum BusyState { kIdle = 0, kOptionSheetOpen = 1, kUpdateRunning = 2, kMenuOpen = 3 };

    explicit CTickerWnd(DataFolders folders, HttpOptions http = {});
    ~CTickerWnd() override;

    // Start-up: loads the files, creates the scroller, applies topmost,
    // transparency and size mode, starts the first update pass (every feed
    // fetched) and the half-second timer, and shows the strip at `rect`.
    bool Create(const StripRect& rect);
    // Shutdown: stops the timer, the sound and the update pass, saves the
    // favourites, the site list and the settings, then reports finished().
    // Runs once.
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
    // Replaces the notification sound (tests).
    void SetNotificationSound(std::unique_ptr<NotificationSound> sound);

    const TickerOption& Options() const { return option_; }
    const SiteList& Favourites() const { return favourites_; }
    const SiteList& RegisteredSites() const { return registeredSites_; }
    const ItemList& Headlines() const { return headlines_; }
    const HeadlineRotation& Rotation() const { return rotation_; }
    const TickerSchedule& Schedule() const { return schedule_; }
    const UpdateWorker& Worker() const { return worker_; }
    // The busy state the timer sees: the option sheet first, then a pass
    // waiting for its done message, then the menu; kIdle when none.
    int Busy() const;
    CScrollStaticRev2* Scroller() const { return scroller_; }
    TickerMenu* Menu() const { return menu_; }
    const DataFolders& Folders() const { return folders_; }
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
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void MoveTo(const StripRect& rect, bool wide);
    void OnUpdateDone();
    void OnNextHeadline();
    void OnOpenItem(const RssItem& item);
    void OnMenuCommand(QAction* action);

    DataFolders folders_;
    SiteList favourites_;
    SiteList registeredSites_;
    TickerOption option_;
    ItemList headlines_;
    HeadlineRotation rotation_;
    TickerSchedule schedule_;
    std::unique_ptr<NotificationSound> sound_;
    CScrollStaticRev2* scroller_ = nullptr;  // a child widget
    TickerMenu* menu_ = nullptr;             // a child object
    // Separate marks, so that the menu closing cannot end a pass's wait for
    // its done message (nor the done message end the menu's).
    bool menuOpen_ = false;
    bool passPending_ = false;
    bool blink_ = false;
    bool feedLineBlank_ = false;
    QBasicTimer timer_;
    bool created_ = false;
    bool destroyed_ = false;
    // Declared last: the worker's thread ends before the rest goes away.
    WindowPostTarget postTarget_{this};
    UpdateWorker worker_;
};
