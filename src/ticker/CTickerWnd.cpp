#include "CTickerWnd.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QScreen>

#include "app/StartupRegistration.h"
#include "ticker/core/StripFace.h"

namespace {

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

CTickerWnd::CTickerWnd(std::string dataFolder)
    : dataFolder_(std::move(dataFolder)), favourites_(dataFolder_), registeredSites_(dataFolder_) {
    setWindowTitle(QStringLiteral("RSS Scroda"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CTickerWnd::~CTickerWnd() {
    Destroy();
}

bool CTickerWnd::Create(const StripRect& rect) {
    favourites_.Load(kFavouritesFile);
    registeredSites_.Load(kSiteListFile);
    option_.Load(kTickerOptionFile, dataFolder_);
    option_.startup = IsStartupRegistered() ? 1 : 0;

    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
    if (option_.topmost) flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setGeometry(rect.left, rect.top, rect.width(), rect.height());

    ApplyTransparency(option_.transparent);
    if (option_.lcdSize == 2) {
        SetWideMode();
    } else {
        option_.lcdSize = 1;
        SetNormalMode();
    }
    created_ = true;
    show();
    return true;
}

void CTickerWnd::Destroy() {
    if (!created_ || destroyed_) return;
    destroyed_ = true;
    favourites_.Save(kFavouritesFile);
    registeredSites_.Save(kSiteListFile);
    option_.Save(kTickerOptionFile, dataFolder_);
    hide();
    emit finished();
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
    MoveTo(StripGeometry::Normal(CurrentRect(), WorkArea()));
    option_.lcdSize = 1;
}

void CTickerWnd::SetWideMode() {
    MoveTo(StripGeometry::Wide(CurrentRect(), WorkArea()));
    option_.lcdSize = 2;
}

void CTickerWnd::MoveTo(const StripRect& rect) {
    setGeometry(rect.left, rect.top, rect.width(), rect.height());
    setMask(StripShape(rect.width(), rect.height()));
    update();
}

void CTickerWnd::SetTopmost(bool on) {
    option_.topmost = on ? 1 : 0;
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
