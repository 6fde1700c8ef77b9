#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "feeds/HttpOptions.h"
#include "ticker/core/DroppedLink.h"

class QMimeData;

// Lets the user subscribe by dropping a link or an Internet shortcut onto a
// window. Created with the window as parent, it turns on the window's drops
// and handles its drag events: only copy and link drops are taken; the
// address and site name come from the data as DroppedLink reads them. An
// http(s) address is downloaded and, when the feed parser recognises it,
// reported with siteDropped; anything else gets a warning owned by the window.
//
// The check runs on the user-interface thread and blocks it, within the HTTP
// limits of `http`. It starts just after the drop event returns, so the drag
// source hears at once that the drop is over; until the check and its warning
// end, further drops are refused.
class CUrlDropTarget : public QObject {
    Q_OBJECT
public:
    // Shows the not-a-feed warning. The default is a warning message box
    // owned by `owner`; tests put a recorder in.
    using WarningHook =
        std::function<void(QWidget* owner, const QString& caption, const QString& text)>;

    static const QString& WarningCaption();
    // The warning's text for a site name and address.
    static QString WarningText(const QString& name, const QString& address);

    explicit CUrlDropTarget(QWidget* window, HttpOptions http = {});
    ~CUrlDropTarget() override;
    CUrlDropTarget(const CUrlDropTarget&) = delete;
    CUrlDropTarget& operator=(const CUrlDropTarget&) = delete;

    void SetWarningHook(WarningHook hook) { warn_ = std::move(hook); }

    // True from an accepted drop until its check and warning are over.
    bool Busy() const { return busy_; }

signals:
    // A dropped address is a feed; the name may be empty. Both are cleaned
    // for the registry files.
    void siteDropped(const QString& address, const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static DroppedLink::DragData DragDataOf(const QMimeData& mime);
    void Check(const DroppedLink& link);

    QPointer<QWidget> window_;
    HttpOptions http_;
    WarningHook warn_;
    bool busy_ = false;
};
