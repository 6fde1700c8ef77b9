/*
 * Drives the ticker strip window on a throwaway data folder, checking where it opens and how it
 * looks, how it is dragged, how the option sheet from its menu applies or drops changes, and what
 * it writes to the option and site registry files when closed. Each test builds a TickerSession
 * from a Setup, puts a CTickerWnd on it and calls Create with the initial geometry for its work
 * area before checking anything. Tests whose start-up pass fetches feeds wait until the session's
 * Busy() returns to idle before closing. The last two tests go through CTickerApp instead, where
 * the instance lock decides between opening a strip and showing an error box. Modal dialogs are
 * answered from timers, which fire inside the dialog's own event loop.
 */
#include <QLineEdit>
#include <QLockFile>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "UiTestEnvironment.h"
#include "app/CMainFrame.h"
#include "app/CTickerApp.h"
#include "settings/CFeedDispPage.h"
#include "settings/COptionSheet.h"
#include "ticker/CScrollStaticRev2.h"
#include "ticker/CTickerWnd.h"
#include "ticker/TickerMenu.h"

class TickerWindowTest : public QObject {
    Q_OBJECT

private:
    // A portable copy: the settings files live in the test's folder.
    static TickerSession::Setup Folder(const QTemporaryDir& dir) {
        // Passes an empty user folder and true for writable, so the options and registry files are
        // read from and written to the temporary folder itself.
        return Setup(DataFolders(dir.path().toStdString() + "/", {}, true));
    }

    // Shared by every test: the start-up entry lives under the program folder's autostart path, so
    // a test never touches the real desktop autostart, and the HTTP options keep their defaults.
    static TickerSession::Setup Setup(DataFolders folders) {
        const std::string entry = folders.ProgramFolder() + "autostart/PartanoFlinder.desktop";
        return {std::move(folders), StartupEntry(entry, "/usr/bin/rssscroda"), HttpOptions{}};
    }

    static QByteArray ReadFile(const QString& path) {
        QFile f(path);
        // An unreadable or absent file yields an empty array, so a comparison against a missing
        // file fails on content instead of stopping the test.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void opensAtTheGivenPlaceWithItsTitleAndFlags() {
        QTemporaryDir dir;
        TickerSession session(Folder(dir));
        CTickerWnd ticker(session);
        const StripRect work = ticker.WorkArea();
        QVERIFY(ticker.Create(StripGeometry::Initial(work)));
        QCOMPARE(ticker.windowTitle(), QStringLiteral("RSS Scroda"));
        // The strip is 424 by 46 and sits 5 pixels in from the work area's right and bottom edges:
        // 429 minus 424 and 51 minus 46.
        QCOMPARE(ticker.geometry(), QRect(work.right - 429, work.bottom - 51, 424, 46));
        QVERIFY(ticker.windowFlags().testFlag(Qt::Tool));
        QVERIFY(ticker.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(ticker.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The mask leaves out the outermost corner pixel but covers the one diagonally inside it,
        // so the window is not a plain rectangle.
        QVERIFY(!ticker.mask().contains(QPoint(0, 0)));
        QVERIFY(ticker.mask().contains(QPoint(1, 1)));
        QVERIFY(ticker.isVisible());
    }

    void topmostChangesInPlaceAndTheStripMovesByHandWithoutAWindowManager() {
        QTemporaryDir dir;
        TickerSession session(Folder(dir));
        CTickerWnd ticker(session);
        QVERIFY(ticker.Create(StripGeometry::Initial(ticker.WorkArea())));
        // Kept so that after the two SetTopmost calls it can show that the native window was
        // changed in place and not recreated.
        const WId native = ticker.winId();
        ticker.SetTopmost(false);
        QVERIFY(!ticker.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!ticker.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        ticker.SetTopmost(true);
        QVERIFY(ticker.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(ticker.winId(), native);  // the same window: no blink
        QVERIFY(ticker.isVisible());
        QCOMPARE(ticker.Session().Options().topmost, 1);

        // The offscreen platform has no window manager to move windows.
        const QPoint start = ticker.pos();
        // The press has to land outside the scroller, or the press and move would go to that child
        // widget and the strip would not move.
        const QPoint grab(50, 40);  // on the banner, outside the scroller
        QMouseEvent press(QEvent::MouseButtonPress, grab, ticker.mapToGlobal(grab), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&ticker, &press);
        const QPoint to = grab + QPoint(-30, -20);
        QMouseEvent move(QEvent::MouseMove, to, ticker.mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&ticker, &move);
        // With no window manager the strip moves itself by the mouse's travel: a press at (50, 40)
        // and a move to (20, 20) shift it by (-30, -20).
        QCOMPARE(ticker.pos(), start + QPoint(-30, -20));
    }

    void optionSheetFromTheMenuAppliesOkAndChangesNothingOnCancel() {
        QTemporaryDir dir;
        TickerSession session(Folder(dir));
        CTickerWnd ticker(session);
        QVERIFY(ticker.Create(StripGeometry::Initial(ticker.WorkArea())));
        // The start-up pass must finish first, or Busy() would not read idle before the sheet
        // opens and the busy checks below would mean nothing.
        QTRY_COMPARE(ticker.Session().Busy(), int(TickerSession::kIdle));
        // Cancel runs first, so the second pass shows that OK both applies and creates the option
        // file that the cancelled pass never wrote.
        for (const bool ok : {false, true}) {
            int busyWhileOpen = -1;
            // The trigger below returns only once the modal sheet closes, so this zero-delay timer
            // is what runs inside the sheet's event loop and answers it.
            QTimer::singleShot(0, [&] {
                auto* sheet = qobject_cast<COptionSheet*>(QApplication::activeModalWidget());
                QVERIFY(sheet);
                busyWhileOpen = ticker.Session().Busy();
                sheet->Tabs()->setCurrentIndex(COptionSheet::kFeedDispTab);
                QLineEdit* speed = sheet->FeedDispPage()->SpeedField();
                speed->setText(QStringLiteral("45"));
                QTest::keyClick(speed, Qt::Key_Return);  // clamps, never closes the sheet
                QVERIFY(sheet->isVisible());
                ok ? sheet->OkButton()->click() : sheet->CancelButton()->click();
            });
            ticker.Menu()->Action(TickerMenu::kOption)->trigger();
            // Read from inside the open sheet: the session reports the sheet state while it is
            // open and idle again once it closes.
            QCOMPARE(busyWhileOpen, int(TickerSession::kOptionSheetOpen));
            QCOMPARE(ticker.Session().Busy(), int(TickerSession::kIdle));
            // 30 is the speed before any change; after Cancel it stays, after OK the 45 typed in
            // the field is kept.
            QCOMPARE(ticker.Session().Options().scrollspeed, ok ? 45 : 30);
            QCOMPARE(QFile::exists(dir.filePath("ticker.option")), ok);
        }
        // OK reaches beyond the stored options: the scroller's own model now runs at the new
        // speed.
        QCOMPARE(ticker.Scroller()->Model().Speed(), 45);
        QVERIFY(ReadFile(dir.filePath("ticker.option")).contains("<scrollspeed>=\"45\""));
    }

    void appliesStoredOptionsAtStart() {
        QTemporaryDir dir;
        QFile file(dir.filePath("ticker.option"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each entry is a key and a quoted value on its own CRLF-ended line, in the same form the
        // program writes.
        file.write(
            "<topmost>=\"0\"\r\n<transparent>=\"70\"\r\n<lcd-size>=\"7\"\r\n<startup>=\"1\"\r\n");
        file.close();
        TickerSession session(Folder(dir));
        CTickerWnd ticker(session);
        QVERIFY(ticker.Create(StripGeometry::Initial(ticker.WorkArea())));
        QVERIFY(!ticker.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The 70 percent setting is turned into a 0 to 255 value with integer division, 70 * 255 /
        // 100 = 178, and then back to an opacity of 178 / 255.
        QCOMPARE(ticker.windowOpacity(), (70 * 255 / 100) / 255.0);
        QCOMPARE(ticker.Session().Options().lcdSize, 1);  // unknown modes become normal
        // The stored 1 is not kept as it stands: the fresh folder holds no start-up entry, so the
        // value reads back as 0.
        QCOMPARE(ticker.Session().Options().startup, 0);  // the real registration state
        // Since the unknown size 7 fell back to normal, the strip opens at the normal width and
        // not the wide one.
        QCOMPARE(ticker.width(), 424);
    }

    void wideModeNearTheRightEdgeGrowsLeft() {
        QTemporaryDir dir;
        TickerSession session(Folder(dir));
        CTickerWnd ticker(session);
        const StripRect work = ticker.WorkArea();
        QVERIFY(ticker.Create(StripGeometry::Initial(work)));
        ticker.SetWideMode();
        // Near the right edge the wide strip keeps its 5-pixel margin and grows 60 pixels to the
        // left: 484 wide, starting at right minus 489.
        QCOMPARE(ticker.geometry(), QRect(work.right - 489, work.bottom - 51, 484, 46));
        // A point at x 480 lies beyond the normal 424 width, so the mask has been widened along
        // with the window.
        QVERIFY(ticker.mask().contains(QPoint(480, 40)));
        ticker.SetNormalMode();
        QCOMPARE(ticker.geometry(), QRect(work.right - 429, work.bottom - 51, 424, 46));

        ticker.move(work.left + 10, work.top + 10);
        ticker.SetWideMode();
        // Away from the right edge the left edge stays where it was and the strip grows to the
        // right.
        QCOMPARE(ticker.geometry(), QRect(work.left + 10, work.top + 10, 484, 46));
        // Switching mode is recorded in the options: 2 for wide, where normal was 1.
        QCOMPARE(ticker.Session().Options().lcdSize, 2);
    }

    void savesTheOptionsWhenClosed() {
        QTemporaryDir dir;
        {
            TickerSession session(Folder(dir));
            CTickerWnd ticker(session);
            QSignalSpy finished(&ticker, &CTickerWnd::finished);
            QVERIFY(ticker.Create(StripGeometry::Initial(ticker.WorkArea())));
            ticker.SetWideMode();
            // Changing the mode writes nothing yet; the option file appears only on close.
            QVERIFY(!QFile::exists(dir.filePath("ticker.option")));
            ticker.close();
            // Closing the strip emits finished once, which is what lets an owner end the program.
            QCOMPARE(finished.count(), 1);
        }
        const QByteArray saved = ReadFile(dir.filePath("ticker.option"));
        QVERIFY(saved.startsWith("<interval>=\"15\"\r\n<sound>=\"\"\r\n"));
        QVERIFY(saved.contains("\r\n<lcd-size>=\"2\"\r\n"));
        // The file has 26 CRLF-ended lines in all, the first two being the interval and sound
        // entries.
        QCOMPARE(saved.count("\r\n"), 26);
    }

    void rewritesTheRegistryFilesWhenClosed() {
        QTemporaryDir dir;
        const QString fixtures = QFINDTESTDATA("../fixtures/registry/");
        QVERIFY(QFile::copy(fixtures + "edge-cases.rsssite", dir.filePath("subscription.rsssite")));
        QVERIFY(QFile::copy(fixtures + "cp932.rsssite", dir.filePath("regist.rsssite")));
        {
            TickerSession session(Folder(dir));
            CTickerWnd ticker(session);
            QVERIFY(ticker.Create(StripGeometry::Initial(ticker.WorkArea())));
            // The copied fixture must have loaded before closing, or the rewrite compared below
            // would be of an empty list.
            QVERIFY(ticker.Session().Favourites().GetCount() > 0);
            // The start-up pass asks every feed site for its date; no server answers.
            QTRY_COMPARE(ticker.Session().Busy(), int(TickerSession::kIdle));
            ticker.close();
        }
        // As written: no feed could be fetched, so every stored date stays.
        QCOMPARE(ReadFile(dir.filePath("subscription.rsssite")),
                 ReadFile(fixtures + "edge-cases.expected.rsssite"));
        // A file from the old Windows version comes back in UTF-8 with its names.
        const QByteArray cp932 = ReadFile(fixtures + "cp932.rsssite");
        const QByteArray rewritten = ReadFile(dir.filePath("regist.rsssite"));
        QVERIFY(rewritten.contains(QString::fromUtf8("ニュース").toUtf8()));
        // The old file ends each line with LF alone and the rewrite with CRLF, so equal counts
        // show that no line was dropped or added.
        QCOMPARE(rewritten.count("\r\n"), cp932.count("\n"));
    }

    void readOnlyProgramFolderKeepsItsFavouritesAndSavesToTheUsersFolder() {
        QTemporaryDir program;
        QTemporaryDir user;
        const QString fixtures = QFINDTESTDATA("../fixtures/registry/");
        QVERIFY(
            QFile::copy(fixtures + "edge-cases.rsssite", program.filePath("subscription.rsssite")));
        const QByteArray installed = ReadFile(program.filePath("subscription.rsssite"));
        const std::string userFolder = user.path().toStdString() + "/RssScroda/";
        int count = 0;
        {
            TickerSession session(Setup(
                DataFolders(program.path().toStdString() + "/", userFolder, /*writable=*/false)));
            CTickerWnd ticker(session);
            QVERIFY(ticker.Create(StripGeometry::Initial(ticker.WorkArea())));
            count = ticker.Session().Favourites().GetCount();
            QVERIFY(count > 0);
            QTRY_COMPARE(ticker.Session().Busy(), int(TickerSession::kIdle));
            ticker.close();
        }
        // The installed file is byte for byte as it was before the run.
        QCOMPARE(ReadFile(program.filePath("subscription.rsssite")), installed);
        const QString saved = QString::fromStdString(userFolder) + "subscription.rsssite";
        QCOMPARE(ReadFile(saved), ReadFile(fixtures + "edge-cases.expected.rsssite"));
        QVERIFY(QFile::exists(QString::fromStdString(userFolder) + "ticker.option"));

        // The next start reads the user's copy, the newer one.
        QFile file(saved);
        QVERIFY(file.open(QIODevice::Append));
        // A new tab-separated site line in the user's copy; one more favourite at the next start
        // shows that this copy, not the installed one, was read.
        file.write("0\tMine\thttp://mine.example/\tMine.rssitem\t\t\t0\t-1\t0\t0\r\n");
        file.close();
        TickerSession againSession(
            Setup(DataFolders(program.path().toStdString() + "/", userFolder, /*writable=*/false)));
        CTickerWnd again(againSession);
        QVERIFY(again.Create(StripGeometry::Initial(again.WorkArea())));
        QCOMPARE(again.Session().Favourites().GetCount(), count + 1);
        QTRY_COMPARE(again.Session().Busy(), int(TickerSession::kIdle));
    }

    void aLockThatCannotBeMadeIsNoSecondCopy() {
        QTemporaryDir dir;
        // A plain file where the runtime folder should be means the lock below cannot be created
        // under it.
        QFile blocker(dir.filePath("runtime"));  // a file where the runtime folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        bool boxShown = false;
        // Any box that would have said a copy is already running is closed here and recorded, so
        // the test neither hangs nor misses it.
        QTimer::singleShot(200, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxShown = true;
                box->accept();
            }
        });
        CTickerApp app(dir.filePath("runtime/_RssFlinder_.lock"), Folder(dir));
        QVERIFY(app.InitInstance());  // runs, without the lock
        QVERIFY(app.MainFrame());
        QVERIFY(app.MainFrame()->Ticker().isVisible());
        // Long enough for the 200 ms timer to have fired and found no box.
        QTest::qWait(300);
        QVERIFY(!boxShown);
        app.MainFrame()->Ticker().Destroy();
    }

    void secondCopyShowsTheAlreadyRunningMessage() {
        // This process takes the instance lock first, so the second CTickerApp below finds it
        // held.
        QLockFile first(CTickerApp::InstanceLockPath());
        QVERIFY(first.tryLock(0));
        QString text;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The box is modal and blocks InitInstance, so the timer reads it from inside that loop
        // and closes it.
        QTimer::singleShot(100, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            box->accept();
        });
        CTickerApp second;
        QVERIFY(!second.InitInstance());
        QVERIFY(!second.MainFrame());  // no strip
        QCOMPARE(text, QString::fromUtf8("rssScrodaはすでに起動されています"));
        QCOMPARE(title, QStringLiteral("RssScroda"));
        QCOMPARE(icon, QMessageBox::Critical);
    }
};

RSSSCRODA_UI_TEST_MAIN(TickerWindowTest)
#include "TickerWindowTest.moc"
