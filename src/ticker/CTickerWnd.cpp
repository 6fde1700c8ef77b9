/*
 * Runs the frameless tool strip that holds the banner and the scroller, and hands feed and sponsor
 * work to TickerSession. A repeating timer calls Tick, which advances the session and passes the
 * busy mark, the back colour and sponsor-list failures on. Worker passes report through custom
 * events, which event() routes to OnUpdateDone or to the session's sponsor-list handler. The
 * scroller asks for new content through signals: next headline, next info, show list, open item
 * and options. Each handler takes what the session offers and hands it to the scroller, banner or
 * list window. RetuneTimer and Destroy do nothing until Create has set created_, and Destroy runs
 * at most once.
 */
#include "CTickerWnd.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QUrl>
#include <QWindow>
#include <cstdio>

#include "feeds/MessageIds.h"
#include "feeds/ServiceHosts.h"
#include "feeds/SponsorListWorker.h"
#include "settings/COptionSheet.h"
#include "settings/CSubscriptionPage.h"
#include "storage/Clock.h"
#include "ticker/CFeedListWnd.h"
#include "ticker/CPictureStatic.h"
#include "ticker/CScrollStaticRev2.h"
#include "ticker/FeedLog.h"
#include "ticker/NotificationSound.h"
#include "ticker/SystemFontRasterizer.h"
#include "ticker/TickerMenu.h"
#include "ticker/WebLink.h"
#include "ticker/WorkerMessageEvent.h"
#include "ticker/X11Compositor.h"
#include "ticker/core/DeviceScale.h"
#include "ticker/core/StripFace.h"

namespace {

// Tick period while a pass runs, short enough for the busy mark to blink.
constexpr int kTickMilliseconds = 500;
// Tick period while no pass runs.
constexpr int kIdleTickMilliseconds = 2000;

// Builds the window mask row by row: each run of pixels where StripFace::InShape holds becomes a
// rectangle one pixel high. For example, a row whose shape covers x 2..9 adds QRect(2, y, 8, 1). A
// zero width or height gives an empty region.
QRegion StripShape(int width, int height) {
    QRegion shape;
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            while (x < width && !StripFace::InShape(x, y, width, height)) ++x;
            const int start = x;
            while (x < width && StripFace::InShape(x, y, width, height)) ++x;
            if (x > start) shape += QRect(start, y, x - start, 1);
        }
    }
    return shape;
}

}  // namespace

CTickerWnd::CTickerWnd(TickerSession& session)
    : session_(session), sound_(std::make_unique<NotificationSound>()) {
    setWindowTitle(QStringLiteral("RSS Scroda"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Worker passes need a target to post their results to before any pass can start.
    session_.SetPostTarget(&postTarget_);
}

CTickerWnd::~CTickerWnd() {
    // Destroy does nothing if closeEvent already ran it or if Create never ran, so the workers are
    // stopped here again in every case.
    Destroy();
    // No pass may post to this window once it is gone.
    session_.StopWorkers();
}

bool CTickerWnd::Create(const StripRect& rect) {
    // Said once, on standard error: a settings file that is there but
    // cannot be read is kept as it is.
    for (const std::string& warning : session_.Load())
        std::fprintf(stderr, "rssscroda: %s\n", warning.c_str());
    // The options are read only after Load, so they are the loaded ones.
    const TickerOption& option = session_.Options();

    // A tool window without a frame, kept on top only when the option asks for it.
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
    if (option.topmost) flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setGeometry(rect.left, rect.top, rect.width(), rect.height());

    banner_ = new CPictureStatic(this);
    banner_->setAccessibleName(QStringLiteral("バナー"));
    banner_->setGeometry(StripGeometry::kBannerLeft, StripGeometry::kBannerTop,
                         CPictureStatic::kWidth, CPictureStatic::kHeight);
    scroller_ = new CScrollStaticRev2(this);
    scroller_->setGeometry(StripGeometry::kScrollerLeft, StripGeometry::kScrollerTop,
                           StripGeometry::ScrollerWidth(false), StripGeometry::kScrollerHeight);
    scroller_->SetFontName(QString::fromStdString(option.font));
    scroller_->SetBackColor(static_cast<std::uint32_t>(option.backColor));
    // Speed and step stay 0 until the first headline: no frame timer runs
    // yet, so the end of the first pass shows its newest headline at once.
    scroller_->SetAntialiasLevel(option.antialiaslevel);
    scroller_->SetEffectStyle(option.efxStyle);
    scroller_->SetSiteNameDisplay(option.sitenameDisp != 0);
    connect(scroller_, &CScrollStaticRev2::tickerNextHeadline, this, &CTickerWnd::OnNextHeadline);
    connect(scroller_, &CScrollStaticRev2::tickerOpenItem, this, &CTickerWnd::OnOpenItem);
    connect(scroller_, &CScrollStaticRev2::tickerNextInfo, this, &CTickerWnd::OnNextInfo);
    connect(scroller_, &CScrollStaticRev2::tickerShowList, this, &CTickerWnd::OnShowList);
    connect(scroller_, &CScrollStaticRev2::optionsClicked, this, &CTickerWnd::OpenOptions);
    // With the speed still 0, this only sets the feed line at its left edge and draws the picture;
    // no frame timer starts.
    scroller_->StartAnimation(true);

    // The strip's own 9-point interface font, from the same Japanese faces.
    const QFont uiFont(SystemFontRasterizer::ResolveFamily(QString()), 9);
    setFont(uiFont);
    menu_ = new TickerMenu(this);
    menu_->setFont(uiFont);
    connect(menu_, &QMenu::triggered, this, &CTickerWnd::OnMenuCommand);

    // Opacity, geometry and mask are all set before show(), so the strip appears in its final
    // shape.
    ApplyTransparency(option.transparent);
    if (option.lcdSize == 2) {
        SetWideMode();
    } else {
        SetNormalMode();
    }
    // Only a percentage that matches a menu step gets a checked item.
    if (QAction* a = menu_->Action(TickerMenu::TransparencyId(option.transparent)))
        a->setChecked(true);
    // Transparency can be chosen only while a compositor runs.
    menu_->SetTransparencyAvailable(CompositorRunning());
    menu_->Action(TickerMenu::kTopmost)->setChecked(option.topmost != 0);

    // created_ must be set before StartUpdate and RetuneTimer, which do nothing without it.
    created_ = true;
    StartUpdate(/*checkModified=*/false);
    session_.ScheduleFirstSponsorFetch(Clock::Now());
    ShowBuiltInBanner();
    RetuneTimer();
    show();
    return true;
}

void CTickerWnd::Destroy() {
    // The created_ and destroyed_ guards make repeated calls, and calls before Create, do nothing.
    if (!created_ || destroyed_) return;
    destroyed_ = true;
    // Stopping the timer first means no Tick runs during shutdown.
    timer_.stop();
    CloseList();
    if (sound_) sound_->Stop();
    // The pass must be over before the lists it writes are saved; a stop ends
    // its transfers at once.
    session_.StopWorkers();
    session_.Save();
    hide();
    // The signal is sent only after the session has been saved.
    emit finished();
}

void CTickerWnd::StartUpdate(bool checkModified) {
    session_.StartUpdate(checkModified);
    // A pass that has just started switches the timer to the short period.
    RetuneTimer();
}

void CTickerWnd::RetuneTimer() {
    if (!created_ || destroyed_) return;
    // Half a second while the busy mark blinks; otherwise nothing is due
    // that a few seconds would hurt (checks come minutes apart), and a strip
    // that runs all day should not wake twice a second for nothing.
    const int period = session_.AnyPassRunning() ? kTickMilliseconds : kIdleTickMilliseconds;
    // The timer is restarted only when the period changes, so repeated calls do not keep pushing
    // the next tick back.
    if (period == tickPeriod_ && timer_.isActive()) return;
    tickPeriod_ = period;
    // The timer's ticks arrive in timerEvent.
    timer_.start(period, this);
}

void CTickerWnd::Tick() {
    const TickerSession::TickResult result = session_.Tick(Clock::Now());
    // The tick may have ended a pass, which moves the timer back to the idle period.
    RetuneTimer();
    // Shown whenever no pass runs, so a pass that ends on a hidden blink does
    // not leave the mark hidden.
    scroller_->DrawBusyIndicator(!result.blinkChanged || result.blinkOn);
    if (result.backColourChanged) scroller_->SetBackColor(result.backColour);
    if (result.sponsorListFailed)
        LogSponsorListFailure(SponsorListUrl(), session_.SponsorListError().text);
}

bool CTickerWnd::event(QEvent* e) {
    // Worker results arrive as events whose type is a MessageIds value. kUpdateDone carries the
    // pass's tag in wParam, and both handled types stop here instead of going to QWidget.
    if (e->type() == static_cast<QEvent::Type>(MessageIds::kUpdateDone)) {
        OnUpdateDone(static_cast<WorkerMessageEvent*>(e)->wParam());
        return true;
    }
    if (e->type() == static_cast<QEvent::Type>(MessageIds::kSponsorListDone)) {
        session_.OnSponsorListDone();
        RetuneTimer();
        return true;
    }
    return QWidget::event(e);
}

void CTickerWnd::OnUpdateDone(std::intptr_t tag) {
    const TickerSession::PassEnd end = session_.OnUpdateDone(tag);
    LogSiteOutcomes(end.outcomes);
    // An info pass only changes the banner or the info line; headlines and sound belong to
    // headline passes.
    if (end.infoPass) {
        if (end.showBuiltInBanner) {
            ShowBuiltInBanner();
        } else {
            OnNextInfo();
        }
        return;
    }
    const TickerOption& option = session_.Options();
    // The sound plays only when the pass brought newer news and sound is enabled.
    if (end.newerNews && option.usesound && sound_) sound_->Play(option.sound);
    // While the scroller is not animating, as after the first pass with speed 0, no hold will end
    // to ask for a headline, so the first one is shown now.
    if (scroller_ && !scroller_->IsAnimating()) OnNextHeadline();
}

void CTickerWnd::OnNextHeadline() {
    const TickerSession::NextHeadline next = session_.TakeNextHeadline();
    if (next.blank) {
        // No headline leaves the feed line empty.
        scroller_->SetFeedText(std::string());
    } else {
        scroller_->SetFeedItem(next.headline.item, next.headline.colour);
    }
    const TickerOption& option = session_.Options();
    // The speed is set after the item. A step of 0 or less keeps the scroller's current step, and
    // a running animation is not restarted, so it keeps its phase.
    scroller_->SetScrollSpeed(option.scrollspeed);
    if (option.scrollstep > 0) scroller_->SetScrollStep(option.scrollstep);
    if (!scroller_->IsAnimating()) scroller_->StartAnimation(false);
}

void CTickerWnd::OnNextInfo() {
    const TickerSession::NextInfo next = session_.TakeNextInfo();
    switch (next.show) {
        case TickerSession::NextInfo::Show::Nothing:
            // Nothing changes the info line, the banner and the speed alike.
            return;
        case TickerSession::NextInfo::Show::Blank:
            scroller_->SetInfoText(std::string());
            break;
        case TickerSession::NextInfo::Show::Entry:
            scroller_->SetInfoItem(next.item, next.colour);
            break;
    }
    switch (next.banner.show) {
        case TickerSession::Banner::Show::Unchanged:
            break;
        case TickerSession::Banner::Show::BuiltIn:
            ShowBuiltInBanner();
            break;
        case TickerSession::Banner::Show::Picture:
            // The link is set before the picture is loaded, so a picture that fails to load still
            // leaves the new link in place.
            banner_->SetLink(next.banner.link);
            banner_->setAccessibleDescription(QString::fromStdString(next.banner.link));
            banner_->SetPictureFromFile(next.banner.file);
            break;
    }
    const TickerOption& option = session_.Options();
    scroller_->SetScrollSpeed(option.scrollspeed);
    if (option.scrollstep > 0) scroller_->SetScrollStep(option.scrollstep);
    if (!scroller_->IsAnimating()) scroller_->StartAnimation(false);
}

void CTickerWnd::ShowBuiltInBanner() {
    banner_->SetLink(CPictureStatic::BuiltInLink());
    banner_->setAccessibleDescription(QString::fromStdString(CPictureStatic::BuiltInLink()));
    // This box is modal: exec() waits for the user.
    if (!banner_->LoadBuiltInBanner()) {
        QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(),
                        QStringLiteral("cant load resource"), QMessageBox::Ok, this);
        box.exec();
    }
}

void CTickerWnd::OnShowList(int which) {
    // A second click on the button of the open list closes it.
    const bool same = list_ && listKind_ == which;
    CloseList();
    if (same) {
        scroller_->SetOpenList(0);
        return;
    }
    const ItemList* items = session_.ListToShow(which);
    // When there is nothing to list, the drop-down button shows no open list.
    if (!items) {
        scroller_->SetOpenList(0);
        return;
    }
    const QString name =
        which == 1 ? QStringLiteral("feed_list") : QString::fromLatin1(ServiceHosts::kMakerWeb);
    list_ = new CFeedListWnd(*items, name, this);
    listKind_ = which;
    connect(list_, &CFeedListWnd::itemOpened, this, &CTickerWnd::OnOpenItem);
    // When the list closes itself, the scroller's open-list mark is cleared.
    connect(list_, &CFeedListWnd::closed, this, [this] { scroller_->SetOpenList(0); });
    list_->Open(ListRect());
}

CFeedListWnd* CTickerWnd::List() const {
    return list_.data();
}

void CTickerWnd::CloseList() {
    // A listKind_ of 0 means that no list is open.
    if (list_) list_->close();
    list_ = nullptr;
    listKind_ = 0;
}

// Converts the scroller's rectangle to screen coordinates and lets CFeedListWnd place the list
// within the strip's screen. It falls back to the primary screen, and then to an empty rectangle.
PixelRect CTickerWnd::ListRect() const {
    const QRect local = scroller_->geometry();
    const QPoint topLeft = mapToGlobal(local.topLeft());
    const PixelRect scroller{topLeft.x(), topLeft.y(), topLeft.x() + local.width(),
                             topLeft.y() + local.height()};
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect g = s ? s->geometry() : QRect();
    return CFeedListWnd::ListRect(scroller, {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()});
}

void CTickerWnd::OnOpenItem(const RssItem& item) {
    // A link that WebLinkToOpen turns into an invalid URL is not opened, but the open-list mark is
    // cleared all the same.
    const QUrl url = WebLinkToOpen(item.link);
    if (url.isValid()) QDesktopServices::openUrl(url);
    scroller_->SetOpenList(0);
}

void CTickerWnd::OnMenuCommand(QAction* action) {
    const int id = TickerMenu::IdOf(action);
    // Every transparency step maps to its percentage, which is applied and saved at once.
    if (id >= TickerMenu::kTransparency50 && id <= TickerMenu::kTransparency100) {
        session_.Options().transparent = TickerMenu::TransparencyPercent(id);
        ApplyTransparency(session_.Options().transparent);
        session_.SaveOptions();
    } else if (id == TickerMenu::kNormalMode) {
        SetNormalMode();
    } else if (id == TickerMenu::kWideMode) {
        SetWideMode();
    } else if (id == TickerMenu::kTopmost) {
        // For this checkable action, its new check state is the wanted setting.
        SetTopmost(action->isChecked());
    } else if (id == TickerMenu::kHelp) {
        QDesktopServices::openUrl(
            QUrl(QStringLiteral("http://%1/flinder/partano2005/help/help.html")
                     .arg(QLatin1String(ServiceHosts::kMakerWeb))));
    } else if (id == TickerMenu::kExit) {
        close();
    } else if (id == TickerMenu::kOption) {
        OpenOptions();
    }
}

void CTickerWnd::OpenOptions() {
    // Only one sheet at a time: a second request while one is open is ignored.
    if (session_.Busy() == TickerSession::kOptionSheetOpen) return;
    SiteList favourites;
    favourites.Assign(session_.Favourites());
    SiteList sites;
    sites.Assign(session_.RegisteredSites());
    TickerOption options = session_.Options();
    // The sheet edits copies. atOpen keeps the favourites as they were when the sheet opened, so
    // ConfirmSheet can tell what changed.
    const SiteList atOpen = favourites;
    session_.SetSheetOpen(true);
    COptionSheet sheet(&favourites, &sites, &options, this);
    // Beside each favourite: what the last pass did with it.
    sheet.SubscriptionPage()->SetOutcomes(&session_.Outcomes());
    const bool ok = sheet.exec() == QDialog::Accepted;
    if (ok) {
        const TickerSession::SheetConfirmation done = session_.ConfirmSheet(
            favourites, sites, options, atOpen, scroller_->GetFeedItem().feedUrl, Clock::Now());
        ApplySheet(done);
        // The sheet counts as closed only after its settings are applied, and before any update it
        // asks for starts.
        session_.SetSheetOpen(false);
        if (done.updateWanted) session_.StartUpdateAfterSheet(Clock::Now());
        RetuneTimer();
        return;
    }
    // A cancelled sheet changes nothing; only the flag is cleared.
    session_.SetSheetOpen(false);
}

void CTickerWnd::ApplySheet(const TickerSession::SheetConfirmation& done) {
    const TickerOption& option = session_.Options();
    scroller_->SetFontName(QString::fromStdString(option.font));
    scroller_->SetBackColor(done.backColour);
    if (done.feedColourChanged) scroller_->SetFeedColor(done.feedColour);
    scroller_->SetAntialiasLevel(option.antialiaslevel);
    scroller_->SetEffectStyle(option.efxStyle);
    scroller_->SetSiteNameDisplay(option.sitenameDisp != 0);
    // The step is set before the speed. A running animation is restarted without relayout so that
    // it uses the new period, since StartAnimation recomputes it.
    if (option.scrollstep > 0) scroller_->SetScrollStep(option.scrollstep);
    scroller_->SetScrollSpeed(option.scrollspeed);
    if (scroller_->IsAnimating()) scroller_->StartAnimation(false);  // the new frame rate
    scroller_->Redraw();
    // With banners turned off, the built-in banner replaces whatever sponsor picture is showing.
    if (option.nobanner) ShowBuiltInBanner();
}

void CTickerWnd::ShowMenu(const QPoint& globalPosition) {
    // Whether a compositor runs is checked again each time the menu opens.
    menu_->SetTransparencyAvailable(CompositorRunning());
    // The session sees the menu as open for as long as exec() blocks.
    session_.SetMenuOpen(true);
    menu_->exec(globalPosition);
    session_.SetMenuOpen(false);
}

void CTickerWnd::SetNotificationSound(std::unique_ptr<NotificationSound> sound) {
    sound_ = std::move(sound);
}

StripRect CTickerWnd::CurrentRect() const {
    const QRect g = geometry();
    // Right and bottom are left + width and top + height.
    return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

StripRect CTickerWnd::WorkArea() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // Without any screen, the current rectangle serves as the work area.
    if (!s) return CurrentRect();
    const QRect a = s->availableGeometry();
    return {a.x(), a.y(), a.x() + a.width(), a.y() + a.height()};
}

void CTickerWnd::SetNormalMode() {
    // lcdSize 1 means normal and 2 wide; the menu guard covers calls made before the menu exists.
    MoveTo(StripGeometry::Normal(CurrentRect(), WorkArea()), false);
    session_.Options().lcdSize = 1;
    if (menu_) menu_->Action(TickerMenu::kNormalMode)->setChecked(true);
}

void CTickerWnd::SetWideMode() {
    MoveTo(StripGeometry::Wide(CurrentRect(), WorkArea()), true);
    session_.Options().lcdSize = 2;
    if (menu_) menu_->Action(TickerMenu::kWideMode)->setChecked(true);
}

void CTickerWnd::MoveTo(const StripRect& rect, bool wide) {
    setGeometry(rect.left, rect.top, rect.width(), rect.height());
    // The mask is rebuilt for each new size.
    setMask(StripShape(rect.width(), rect.height()));
    if (scroller_) {
        scroller_->setGeometry(StripGeometry::kScrollerLeft, StripGeometry::kScrollerTop,
                               StripGeometry::ScrollerWidth(wide), StripGeometry::kScrollerHeight);
    }
    update();
}

void CTickerWnd::SetTopmost(bool on) {
    session_.Options().topmost = on ? 1 : 0;
    if (menu_) menu_->Action(TickerMenu::kTopmost)->setChecked(on);
    Qt::WindowFlags flags = windowFlags();
    // The other flags are kept; only the on-top hint changes.
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    // Changed in place: setWindowFlags would destroy and re-create the native
    // window, and the strip would blink.
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle()) window->setFlags(flags);
}

void CTickerWnd::ApplyTransparency(int percent) {
    // The same integer steps as an 8-bit window alpha.
    setWindowOpacity((percent * 255 / 100) / 255.0);
}

void CTickerWnd::paintEvent(QPaintEvent*) {
    const int w = width();
    const int h = height();
    // Drawn at the screen's pixel density; the layout stays in logical pixels.
    const int scale = DeviceScale::ForRatio(devicePixelRatioF());
    // The face holds w × scale by h × scale pixels; when it comes back empty, nothing is painted.
    const std::vector<std::uint32_t> pixels = StripFace::Paint(w, h, scale);
    if (pixels.empty()) return;
    // The QImage wraps the vector's buffer and is drawn before the vector goes out of scope.
    QImage face(reinterpret_cast<const uchar*>(pixels.data()), w * scale, h * scale, w * scale * 4,
                QImage::Format_RGB32);
    face.setDevicePixelRatio(scale);
    QPainter painter(this);
    painter.drawImage(0, 0, face);
}

void CTickerWnd::closeEvent(QCloseEvent* event) {
    Destroy();
    event->accept();
}

void CTickerWnd::timerEvent(QTimerEvent* event) {
    // Only this window's own timer drives Tick.
    if (event->timerId() == timer_.timerId()) Tick();
}

void CTickerWnd::mousePressEvent(QMouseEvent* event) {
    // The scroller takes its own clicks; anywhere else the strip is dragged,
    // by the window manager where it can, else by hand.
    if (event->button() != Qt::LeftButton) return;
    // startSystemMove returns true when the window manager takes over the drag. Otherwise the
    // offset from the pointer to the window's corner is kept for mouseMoveEvent to follow.
    dragOffset_.reset();
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    dragOffset_ = event->globalPosition().toPoint() - pos();
}

void CTickerWnd::mouseMoveEvent(QMouseEvent* event) {
    // The strip follows the pointer only during a manual drag with the left button held.
    if (dragOffset_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - *dragOffset_);
}

void CTickerWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    // The banner passes its clicks on: a double click on it opens its link.
    if (event->button() != Qt::LeftButton || !banner_ ||
        !banner_->geometry().contains(event->position().toPoint()))
        return;
    const QUrl url = WebLinkToOpen(banner_->GetLink());
    if (url.isValid()) QDesktopServices::openUrl(url);
}

void CTickerWnd::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // An open list moves with the strip.
    if (list_) list_->MoveTo(ListRect());
}

void CTickerWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragOffset_.reset();
    // A right click opens the menu only in the menu area at the strip's left end; a left release
    // ends a manual drag.
    if (event->button() == Qt::RightButton &&
        event->position().x() < StripGeometry::kMenuAreaWidth) {
        ShowMenu(event->globalPosition().toPoint());
    }
}
