#pragma once

#include <QLockFile>
#include <QObject>
#include <memory>

#include "session/TickerSession.h"

class CMainFrame;

// The application: one copy per user session, a hidden frame owning the strip.
// Lives beside the QApplication for the whole run.
class CTickerApp : public QObject {
    Q_OBJECT
public:
    // The lock in the user's runtime folder, and the program's own folders.
    CTickerApp();
    CTickerApp(QString lockPath, TickerSession::Setup setup);
    ~CTickerApp() override;

    // False when the program should end at once: a copy is already running
    // (after telling the user so), or the strip could not be created. When
    // the lock itself cannot be made, the program says so and runs without it.
    bool InitInstance();

    // The lock that keeps a second copy from starting.
    static QString InstanceLockPath();

    CMainFrame* MainFrame() const { return frame_.get(); }

private:
    QString lockPath_;
    TickerSession::Setup setup_;
    std::unique_ptr<QLockFile> instanceLock_;
    std::unique_ptr<CMainFrame> frame_;
};

inline constexpr const char* kAlreadyRunningText = "rssScrodaはすでに起動されています";
inline constexpr const char* kApplicationTitle = "RssScroda";
