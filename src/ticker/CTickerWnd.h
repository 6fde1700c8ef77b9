#pragma once

#include <QWidget>
#include <string>

#include "storage/ProgramFolders.h"
#include "storage/SiteList.h"
#include "storage/TickerOption.h"
#include "ticker/core/StripGeometry.h"

// The strip on the desktop: owns the settings and subscriptions while the
// program runs, loads them when it is created and saves them when it is
// destroyed.
class CTickerWnd : public QWidget {
    Q_OBJECT
public:
    explicit CTickerWnd(std::string dataFolder = GetDataFolder());
    ~CTickerWnd() override;

    // Start-up: loads the files, applies topmost, transparency and size mode,
    // and shows the strip at `rect` (screen pixels).
    bool Create(const StripRect& rect);
    // Shutdown: saves the files, then reports finished(). Runs once.
    void Destroy();

    void SetNormalMode();
    void SetWideMode();
    void SetTopmost(bool on);
    // Opacity in percent (50 to 100).
    void ApplyTransparency(int percent);

    const TickerOption& Options() const { return option_; }
    const SiteList& Favourites() const { return favourites_; }
    const SiteList& RegisteredSites() const { return registeredSites_; }
    const std::string& DataFolder() const { return dataFolder_; }
    StripRect CurrentRect() const;
    StripRect WorkArea() const;

signals:
    // The strip has been destroyed and its files are saved: time to end.
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MoveTo(const StripRect& rect);

    std::string dataFolder_;
    SiteList favourites_;
    SiteList registeredSites_;
    TickerOption option_;
    bool created_ = false;
    bool destroyed_ = false;
};
