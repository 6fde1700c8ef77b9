#include "CTickerWnd.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QUrl>
#include <QWindow>

#include "app/StartupRegistration.h"
#include "feeds/MessageIds.h"
#include "feeds/ServiceHosts.h"
#include "storage/Clock.h"
#include "storage/TimeOfDayBand.h"
#include "ticker/CScrollStaticRev2.h"
#include "ticker/NotificationSound.h"
#include "ticker/SystemFontRasterizer.h"
#include "ticker/TickerMenu.h"
#include "ticker/core/StripFace.h"

namespace {

constexpr int kTickMilliseconds = 500;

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

// Links come from feeds: only web pages are opened, never local files or
// other programs' schemes.
bool IsWebLink(const QUrl& url) {
    return url.isValid() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

}  // namespace

CTickerWnd::CTickerWnd(DataFolders folders, HttpOptions http)
    : folders_(std::move(folders)), sound_(std::make_unique<NotificationSound>()), worker_(http) {
    setWindowTitle(QStringLiteral("RSS Scroda"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    worker_.SetDoneMessage(MessageIds::kUpdateDone);
}

CTickerWnd::~CTickerWnd() {
    Destroy();
    worker_.Stop();
}

bool CTickerWnd::Create(const StripRect& rect) {
    favourites_.LoadFile(folders_.PathToRead(kFavouritesFile));
    registeredSites_.LoadFile(folders_.PathToRead(kSiteListFile));
    option_.LoadFile(folders_.PathToRead(kTickerOptionFile));
    option_.startup = IsStartupRegistered() ? 1 : 0;
    schedule_.ScheduleNextCheck(Clock::Now(), option_.interval);

    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
    if (option_.topmost) flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setGeometry(rect.left, rect.top, rect.width(), rect.height());

    scroller_ = new CScrollStaticRev2(this);
    scroller_->setGeometry(StripGeometry::kScrollerLeft, StripGeometry::kScrollerTop,
                           StripGeometry::ScrollerWidth(false), StripGeometry::kScrollerHeight);
    scroller_->SetFontName(QString::fromStdString(option_.font));
    scroller_->SetBackColor(static_cast<std::uint32_t>(option_.backColor));
    // Speed and step stay 0 until the first headline: no frame timer runs
    // yet, so the end of the first pass shows its newest headline at once.
    scroller_->SetAntialiasLevel(option_.antialiaslevel);
    scroller_->SetEffectStyle(option_.efxStyle);
    scroller_->SetSiteNameDisplay(option_.sitenameDisp != 0);
    connect(scroller_, &CScrollStaticRev2::tickerNextHeadline, this, &CTickerWnd::OnNextHeadline);
    connect(scroller_, &CScrollStaticRev2::tickerOpenItem, this, &CTickerWnd::OnOpenItem);
    scroller_->StartAnimation(true);

    // The strip's own 9-point interface font, from the same Japanese faces.
    const QFont uiFont(SystemFontRasterizer::ResolveFamily(QString()), 9);
    setFont(uiFont);
    menu_ = new TickerMenu(this);
    menu_->setFont(uiFont);
    connect(menu_, &QMenu::triggered, this, &CTickerWnd::OnMenuCommand);

    ApplyTransparency(option_.transparent);
    if (option_.lcdSize == 2) {
        SetWideMode();
    } else {
        option_.lcdSize = 1;
        SetNormalMode();
    }
    if (QAction* a = menu_->Action(TickerMenu::TransparencyId(option_.transparent)))
        a->setChecked(true);
    menu_->Action(TickerMenu::kTopmost)->setChecked(option_.topmost != 0);

    created_ = true;
    StartUpdate(/*checkModified=*/false);
    timer_.start(kTickMilliseconds, this);
    blink_ = false;
    show();
    return true;
}

void CTickerWnd::Destroy() {
    if (!created_ || destroyed_) return;
    destroyed_ = true;
    timer_.stop();
    blink_ = false;
    if (sound_) sound_->Stop();
    // The pass must be over before the lists it writes are saved; a stop ends
    // its transfers at once.
    worker_.Stop();
    favourites_.SaveFile(folders_.PathToWrite(kFavouritesFile));
    registeredSites_.SaveFile(folders_.PathToWrite(kSiteListFile));
    option_.SaveFile(folders_.PathToWrite(kTickerOptionFile));
    hide();
    emit finished();
}

void CTickerWnd::StartUpdate(bool checkModified) {
    UpdateWorker::Pass pass;
    pass.siteList = &favourites_;
    pass.itemList = &headlines_;
    pass.withImages = false;
    pass.checkModified = checkModified;
    feedLineBlank_ = true;
    passPending_ = true;
    // A pass that could not start leaves the strip idle, so that a later
    // tick tries again instead of waiting for a done message that never comes.
    if (!worker_.Start(&postTarget_, pass)) {
        feedLineBlank_ = false;
        passPending_ = false;
    }
}

int CTickerWnd::Busy() const {
    if (passPending_) return kUpdateRunning;
    if (menuOpen_) return kMenuOpen;
    return kIdle;
}

void CTickerWnd::Tick() {
    TickerSchedule::Inputs in;
    in.anyWorkerRunning = worker_.IsRunning();
    in.busyState = Busy();
    in.timeBackcolor = option_.timeBackcolor != 0;
    in.interval = option_.interval;
    in.tickerWorkerRunning = worker_.IsRunning();
    const TickerSchedule::Decision d = schedule_.Tick(in, Clock::Now());
    if (d.toggleBusyIndicator) {
        blink_ = !blink_;
        scroller_->DrawBusyIndicator(blink_);
        return;
    }
    if (d.newBand) scroller_->SetBackColor(TimeOfDayColor(*d.newBand));
    if (d.startUpdate) StartUpdate(/*checkModified=*/true);
}

bool CTickerWnd::event(QEvent* e) {
    if (e->type() == static_cast<QEvent::Type>(MessageIds::kUpdateDone)) {
        OnUpdateDone();
        return true;
    }
    return QWidget::event(e);
}

void CTickerWnd::OnUpdateDone() {
    feedLineBlank_ = false;
    headlines_.ClearDescriptions();
    if (rotation_.TakeOver(headlines_) && option_.usesound && sound_) sound_->Play(option_.sound);
    if (scroller_ && !scroller_->IsAnimating()) OnNextHeadline();
    passPending_ = false;
    schedule_.ScheduleNextCheck(Clock::Now(), option_.interval);
}

void CTickerWnd::OnNextHeadline() {
    if (feedLineBlank_) {
        scroller_->SetFeedText(std::string());
    } else {
        const HeadlineRotation::Headline next = rotation_.Next(headlines_, favourites_);
        scroller_->SetFeedItem(next.item, next.colour);
    }
    scroller_->SetScrollSpeed(option_.scrollspeed);
    if (option_.scrollstep > 0) scroller_->SetScrollStep(option_.scrollstep);
    if (!scroller_->IsAnimating()) scroller_->StartAnimation(false);
}

void CTickerWnd::OnOpenItem(const RssItem& item) {
    const QUrl url(QString::fromStdString(item.link), QUrl::StrictMode);
    if (!item.link.empty() && IsWebLink(url)) QDesktopServices::openUrl(url);
    scroller_->SetOpenList(0);
}

void CTickerWnd::OnMenuCommand(QAction* action) {
    const int id = TickerMenu::IdOf(action);
    if (id >= TickerMenu::kTransparency50 && id <= TickerMenu::kTransparency100) {
        option_.transparent = TickerMenu::TransparencyPercent(id);
        ApplyTransparency(option_.transparent);
        option_.SaveFile(folders_.PathToWrite(kTickerOptionFile));
    } else if (id == TickerMenu::kNormalMode) {
        SetNormalMode();
    } else if (id == TickerMenu::kWideMode) {
        SetWideMode();
    } else if (id == TickerMenu::kTopmost) {
        SetTopmost(action->isChecked());
    } else if (id == TickerMenu::kHelp) {
        QDesktopServices::openUrl(
            QUrl(QStringLiteral("http://%1/flinder/partano2005/help/help.html")
                     .arg(QLatin1String(ServiceHosts::kMakerWeb))));
    } else if (id == TickerMenu::kExit) {
        close();
    }
    // kOption: the option sheet is not part of this program yet.
}

void CTickerWnd::ShowMenu(const QPoint& globalPosition) {
    menuOpen_ = true;
    menu_->exec(globalPosition);
    menuOpen_ = false;
}

void CTickerWnd::SetNotificationSound(std::unique_ptr<NotificationSound> sound) {
    sound_ = std::move(sound);
}

StripRect CTickerWnd::CurrentRect() const {
    const QRect g = geometry();
    return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

StripRect CTickerWnd::WorkArea() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return CurrentRect();
    const QRect a = s->availableGeometry();
    return {a.x(), a.y(), a.x() + a.width(), a.y() + a.height()};
}

void CTickerWnd::SetNormalMode() {
    MoveTo(StripGeometry::Normal(CurrentRect(), WorkArea()), false);
    option_.lcdSize = 1;
    if (menu_) menu_->Action(TickerMenu::kNormalMode)->setChecked(true);
}

void CTickerWnd::SetWideMode() {
    MoveTo(StripGeometry::Wide(CurrentRect(), WorkArea()), true);
    option_.lcdSize = 2;
    if (menu_) menu_->Action(TickerMenu::kWideMode)->setChecked(true);
}

void CTickerWnd::MoveTo(const StripRect& rect, bool wide) {
    setGeometry(rect.left, rect.top, rect.width(), rect.height());
    setMask(StripShape(rect.width(), rect.height()));
    if (scroller_) {
        scroller_->setGeometry(StripGeometry::kScrollerLeft, StripGeometry::kScrollerTop,
                               StripGeometry::ScrollerWidth(wide), StripGeometry::kScrollerHeight);
    }
    update();
}

void CTickerWnd::SetTopmost(bool on) {
    option_.topmost = on ? 1 : 0;
    if (menu_) menu_->Action(TickerMenu::kTopmost)->setChecked(on);
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) show();  // changing the flags hides a window
}

void CTickerWnd::ApplyTransparency(int percent) {
    // The same integer steps as an 8-bit window alpha.
    setWindowOpacity((percent * 255 / 100) / 255.0);
}

void CTickerWnd::paintEvent(QPaintEvent*) {
    const int w = width();
    const int h = height();
    const std::vector<std::uint32_t> pixels = StripFace::Paint(w, h);
    if (pixels.empty()) return;
    const QImage face(reinterpret_cast<const uchar*>(pixels.data()), w, h, w * 4,
                      QImage::Format_RGB32);
    QPainter painter(this);
    painter.drawImage(0, 0, face);
}

void CTickerWnd::closeEvent(QCloseEvent* event) {
    Destroy();
    event->accept();
}

void CTickerWnd::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer_.timerId()) Tick();
}

void CTickerWnd::mousePressEvent(QMouseEvent* event) {
    // The scroller takes its own clicks; anywhere else the strip is dragged.
    if (event->button() == Qt::LeftButton && windowHandle()) windowHandle()->startSystemMove();
}

void CTickerWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton &&
        event->position().x() < StripGeometry::kMenuAreaWidth) {
        ShowMenu(event->globalPosition().toPoint());
    }
}
