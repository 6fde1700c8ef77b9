#include "CTickerApp.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>

#include "CMainFrame.h"
#include "UnixSignalWatcher.h"

CTickerApp::CTickerApp() = default;

CTickerApp::~CTickerApp() = default;

QString CTickerApp::InstanceLockPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder + QStringLiteral("/_RssFlinder_.lock");
}

bool CTickerApp::InitInstance() {
    QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
    QApplication::setQuitOnLastWindowClosed(false);
    // SIGTERM and SIGINT end the program the way the menu's quit does.
    auto* signalWatcher = new UnixSignalWatcher(this);

    instanceLock_ = std::make_unique<QLockFile>(InstanceLockPath());
    instanceLock_->setStaleLockTime(0);  // a lock whose owner died is taken over
    if (!instanceLock_->tryLock(0)) {
        instanceLock_.reset();
        QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle),
                        QString::fromUtf8(kAlreadyRunningText), QMessageBox::Ok);
        connect(signalWatcher, &UnixSignalWatcher::terminationRequested, &box,
                &QMessageBox::reject);
        box.exec();
        return false;
    }

    frame_ = std::make_unique<CMainFrame>(TickerSession::Setup{
        DataFolders::ForThisProgram(), StartupEntry::ForThisUser(), HttpOptions{}});
    connect(frame_.get(), &CMainFrame::finished, qApp, &QCoreApplication::quit,
            Qt::QueuedConnection);
    connect(signalWatcher, &UnixSignalWatcher::terminationRequested, this,
            [this] { frame_->Ticker().Destroy(); });
    if (!frame_->Create()) return false;
    frame_->hide();
    return true;
}
