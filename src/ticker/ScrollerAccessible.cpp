/*
 * Exposes the scroller widget to assistive tools as a grouping with one child per part: the feed
 * and info lines as links, the other parts as buttons. A factory installed once maps objects of
 * class CScrollStaticRev2 to a ScrollerAccessible, whose constructor registers a PartAccessible
 * for each part and keeps the ids until its destructor deletes them. Each part reads its text,
 * screen rectangle and press action from the scroller on demand. LineChanged announces a name
 * change on a line's child.
 */
#include "ticker/ScrollerAccessible.h"

#include <QAccessibleActionInterface>

#include "ticker/CScrollStaticRev2.h"

namespace {

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Matched by class name, so the cast below only ever sees a CScrollStaticRev2; for any other class
// this returns null and Qt uses its other factories.
QAccessibleInterface* MakeScrollerAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("CScrollStaticRev2")) return nullptr;
    return new ScrollerAccessible(static_cast<CScrollStaticRev2*>(object));
}

}  // namespace

// One line or button of the scroller; it has no widget of its own.
class ScrollerAccessible::PartAccessible : public QAccessibleInterface,
                                           public QAccessibleActionInterface {
public:
    PartAccessible(const ScrollerAccessible* parent, Part part) : parent_(parent), part_(part) {}

    // A part has no QObject of its own; its validity and window follow the parent widget's
    // interface.
    bool isValid() const override { return parent_->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent_->window(); }
    QAccessibleInterface* parent() const override {
        return const_cast<ScrollerAccessible*>(parent_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // Only Name and Description are answered; Description is the line item's link for the two
    // lines and empty for buttons.
    QString text(QAccessible::Text t) const override {
        CScrollStaticRev2* scroller = parent_->Scroller();
        if (!scroller || (t != QAccessible::Name && t != QAccessible::Description)) return {};
        const bool line = part_ == kFeedLine || part_ == kInfoLine;
        if (t == QAccessible::Description) {
            return line ? Utf8(scroller->LineItem(part_ == kFeedLine).link) : QString();
        }
        switch (part_) {
            case kFeedLine: {
                // The site name and its full-width space separator are added only when the site
                // name is non-empty; an empty title gives a fixed text instead.
                const RssItem item = scroller->LineItem(true);
                if (item.title.empty()) return QStringLiteral("見出しなし");
                return QStringLiteral("見出し：") +
                       (item.siteName.empty() ? QString()
                                              : Utf8(item.siteName) + QStringLiteral("　")) +
                       Utf8(item.title);
            }
            case kInfoLine: {
                const RssItem item = scroller->LineItem(false);
                if (item.title.empty()) return QStringLiteral("インフォなし");
                return QStringLiteral("インフォ：") + Utf8(item.title);
            }
            case kOptions:
                return QStringLiteral("オプション");
            case kSwap:
                return QStringLiteral("表示行の入れ替え");
            case kFeedList:
                return QStringLiteral("ヘッドライン一覧");
            case kInfoList:
                return QStringLiteral("インフォ一覧");
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        CScrollStaticRev2* scroller = parent_->Scroller();
        if (!scroller) return {};
        // PartRect is in scroller coordinates; the top-left is mapped to the screen and the size
        // kept, since assistive tools work in global coordinates.
        const QRect local = scroller->PartRect(part_);
        return QRect(scroller->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override {
        return part_ == kFeedLine || part_ == kInfoLine ? QAccessible::Link : QAccessible::Button;
    }
    // Parts are never focusable; they are operated only through the press action.
    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = false;
        return state;
    }

    // Only the action interface is offered; its single press action goes to the scroller's
    // PressPart.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name != pressAction()) return;
        if (CScrollStaticRev2* scroller = parent_->Scroller()) scroller->PressPart(part_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    const ScrollerAccessible* parent_;
    Part part_;
};

// QAccessible owns each registered part until the destructor deletes it by id; ids_ is indexed by
// part number.
ScrollerAccessible::ScrollerAccessible(CScrollStaticRev2* scroller)
    : QAccessibleWidget(scroller, QAccessible::Grouping, QStringLiteral("ヘッドライン")) {
    for (int part = 0; part < kPartCount; ++part) {
        ids_[static_cast<std::size_t>(part)] = QAccessible::registerAccessibleInterface(
            new PartAccessible(this, static_cast<Part>(part)));
    }
}

ScrollerAccessible::~ScrollerAccessible() {
    for (const QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
}

CScrollStaticRev2* ScrollerAccessible::Scroller() const {
    return static_cast<CScrollStaticRev2*>(object());
}

// Looks the child up by its registered id, so repeated calls return the same interface object.
QAccessibleInterface* ScrollerAccessible::child(int index) const {
    if (index < 0 || index >= kPartCount) return nullptr;
    return QAccessible::accessibleInterface(ids_[static_cast<std::size_t>(index)]);
}

int ScrollerAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (int i = 0; i < kPartCount; ++i) {
        if (QAccessible::accessibleInterface(ids_[static_cast<std::size_t>(i)]) == child) return i;
    }
    return -1;
}

// Hit test in screen coordinates, since each part's rect() is global; the first part in index
// order that contains the point wins.
QAccessibleInterface* ScrollerAccessible::childAt(int x, int y) const {
    for (int i = 0; i < kPartCount; ++i) {
        QAccessibleInterface* part = child(i);
        if (part && part->rect().contains(x, y)) return part;
    }
    return nullptr;
}

QString ScrollerAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return QStringLiteral("ヘッドライン");
    return QAccessibleWidget::text(t);
}

void ScrollerAccessible::Install() {
    // A function-local static runs its initialiser once, so repeated Install calls never add the
    // factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(MakeScrollerAccessible);
        return true;
    }();
    (void)installed;
}

void ScrollerAccessible::LineChanged(CScrollStaticRev2* scroller, Part line) {
    // Nothing is queried or sent while no assistive client is listening.
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(scroller);
    if (!face) return;
    // Part values double as child indices, so child(line) is the same interface that child() hands
    // to clients.
    QAccessibleEvent event(face->child(line), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}
