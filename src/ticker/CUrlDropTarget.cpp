/*
 * Takes link drops on a watched window through an event filter. Drag-enter and drag-move are
 * accepted only while no check is pending and the proposed action maps to a granted effect. A drop
 * reads its MIME formats into a DroppedLink, then queues Check so the drop event returns first.
 * Check downloads the address when the link's next step is a fetch, then either emits siteDropped
 * or hands a warning to the hook, and clears busy_ only if the object still exists.
 */
#include "CUrlDropTarget.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QMimeData>

#include "feeds/FeedParser.h"

namespace {

// The default warning hook: a modal box parented to the window, so it blocks until the user
// presses OK.
void ShowWarningBox(QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

// The wait cursor while the check blocks the window.
class WaitCursor {
public:
    // Set and restored as a pair, so every path out of the fetch's scope puts the cursor back.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// Built once on first use and shared by every warning.
const QString& CUrlDropTarget::WarningCaption() {
    static const QString caption = QStringLiteral("RssFlinderワーニング情報");
    return caption;
}

QString CUrlDropTarget::WarningText(const QString& name, const QString& address) {
    // One arg() call, so a "%1" in the name is not taken for a place holder.
    return QStringLiteral(
               "ドラッグされたサイトはRSSサイトではありません\n\nサイト名：%1\nアドレス ：%2")
        .arg(name, address);
}

// Parented to the window, so the window deletes it; a null window leaves drops off and no filter
// installed.
CUrlDropTarget::CUrlDropTarget(QWidget* window, HttpOptions http)
    : QObject(window), window_(window), http_(http), warn_(ShowWarningBox) {
    if (!window_) return;
    window_->setAcceptDrops(true);
    window_->installEventFilter(this);
}

// window_ is a QPointer, so when the window is already gone these undo steps are skipped.
CUrlDropTarget::~CUrlDropTarget() {
    if (!window_) return;
    window_->removeEventFilter(this);
    window_->setAcceptDrops(false);
}

bool CUrlDropTarget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return false;
    switch (event->type()) {
        case QEvent::DragEnter:
        // Returning true swallows both events, so the window's own drag handlers never see them;
        // ignore() tells the source the drop would be refused.
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!busy_ && DroppedLink::GrantedEffect(drag->proposedAction()) != DroppedLink::kNone)
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // Ignored first, so every early return reports the drop as not taken.
            drop->ignore();
            if (busy_ || DroppedLink::GrantedEffect(drop->dropAction()) == DroppedLink::kNone)
                return true;
            // The data is only there during the event; the check comes after
            // it, so the source is not kept waiting for the download.
            const DroppedLink link = DroppedLink::FromDragData(DragDataOf(*drop->mimeData()));
            // A link with nothing to do gets no warning and leaves busy_ unset.
            if (link.NextStep() == DroppedLink::Step::kNothing) return true;
            drop->accept();
            // Set before the queued call, so drags arriving while it waits are refused.
            busy_ = true;
            QMetaObject::invokeMethod(
                this, [this, link] { Check(link); }, Qt::QueuedConnection);
            return true;
        }
        default:
            return false;
    }
}

// Copies each present format into its DragData field; a missing format leaves its field empty.
DroppedLink::DragData CUrlDropTarget::DragDataOf(const QMimeData& mime) {
    DroppedLink::DragData data;
    for (auto [format, field] :
         {std::pair{"text/x-moz-url", &data.mozUrl}, std::pair{"text/uri-list", &data.uriList}}) {
        if (mime.hasFormat(QLatin1String(format)))
            *field = mime.data(QLatin1String(format)).toStdString();
    }
    if (mime.hasText()) data.plainText = mime.text().toStdString();
    return data;
}

void CUrlDropTarget::Check(const DroppedLink& link) {
    bool isFeed = false;
    // Only a fetch step downloads; any other step keeps isFeed false and goes to the warning.
    if (link.NextStep() == DroppedLink::Step::kFetch) {
        const WaitCursor waiting;
        FeedParser parser(http_);
        isFeed = parser.LoadAndDetect(link.address);
    }
    const QString address = QString::fromStdString(link.address);
    const QString name = QString::fromStdString(link.name);
    // The receiver or the warning's event loop may delete the window and us.
    const QPointer<CUrlDropTarget> alive(this);
    if (isFeed)
        emit siteDropped(address, name);
    else if (warn_)
        warn_(window_, WarningCaption(), WarningText(name, address));
    // If the receiver or the warning deleted this object, writing busy_ would touch freed memory,
    // so it is left alone.
    if (alive) busy_ = false;
}
