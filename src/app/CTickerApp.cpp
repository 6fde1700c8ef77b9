/*
 * Runs one copy per user with a lock file, then builds the hidden frame and wires up its shutdown.
 * InitInstance must run after the QApplication exists. It takes the lock, creates the frame from
 * the stored setup, and connects both the strip's finished signal and termination signals to
 * ending the program.
 */
#include "CTickerApp.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>
#include <cstdio>
#include <utility>

#include "CMainFrame.h"
#include "UnixSignalWatcher.h"

CTickerApp::CTickerApp()
    : CTickerApp(InstanceLockPath(),
                 TickerSession::Setup{DataFolders::ForThisProgram(), StartupEntry::ForThisUser(),
                                      HttpOptions{}}) {}

CTickerApp::CTickerApp(QString lockPath, TickerSession::Setup setup)
    : lockPath_(std::move(lockPath)), setup_(std::move(setup)) {}

CTickerApp::~CTickerApp() = default;

QString CTickerApp::InstanceLockPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // When Qt reports no runtime folder, the lock goes to the temporary folder.
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder + QStringLiteral("/_RssFlinder_.lock");
}

bool CTickerApp::InitInstance() {
    QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    // The frame is never shown, so the program ends only through the finished connection below.
    QApplication::setQuitOnLastWindowClosed(false);
    // SIGTERM and SIGINT end the program the way the menu's quit does.
    auto* signalWatcher = new UnixSignalWatcher(this);

    instanceLock_ = std::make_unique<QLockFile>(lockPath_);
    instanceLock_->setStaleLockTime(0);  // a lock whose owner died is taken over
    // tryLock(0) returns at once. LockFailedError means another process holds the lock; any other
    // error means the file could not be made.
    if (!instanceLock_->tryLock(0) && instanceLock_->error() != QLockFile::LockFailedError) {
        // No lock file could be made (a full or unwritable runtime folder):
        // that is no second copy. Say what failed and run without the lock.
        std::fprintf(stderr,
                     "rssscroda: cannot create the lock file %s (%s); "
                     "a second copy would not be noticed\n",
                     qPrintable(lockPath_),
                     instanceLock_->error() == QLockFile::PermissionError
                         ? "no permission or no space"
                         : "unknown error");
        instanceLock_.reset();
    } else if (!instanceLock_->isLocked()) {
        instanceLock_.reset();
        QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle),
                        QString::fromUtf8(kAlreadyRunningText), QMessageBox::Ok);
        // A termination signal while the box is open rejects it, so the function still returns
        // false.
        connect(signalWatcher, &UnixSignalWatcher::terminationRequested, &box,
                &QMessageBox::reject);
        box.exec();
        return false;
    }

    frame_ = std::make_unique<CMainFrame>(setup_);
    // Queued, so quit is posted to the event loop instead of running inside the code that emits
    // finished.
    connect(frame_.get(), &CMainFrame::finished, qApp, &QCoreApplication::quit,
            Qt::QueuedConnection);
    connect(signalWatcher, &UnixSignalWatcher::terminationRequested, this,
            [this] { frame_->Ticker().Destroy(); });
    if (!frame_->Create()) return false;
    frame_->hide();
    return true;
}
