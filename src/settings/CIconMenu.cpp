/*
 * Turns each item's image-list index, kept as a dynamic property on its QAction, into that
 * action's icon, and redoes this whenever the index or the list changes, so indices may be set
 * before the list is given. SetImageList passes the list down to CIconMenu submenus. Measuring
 * goes through the menu's own IconMenuStyle.
 */
#include "settings/CIconMenu.h"

#include <QAction>
#include <QIcon>
#include <QStyleOptionMenuItem>

#include "settings/IconMenuStyle.h"

namespace {
// The image-list index of an item, kept on its action.
constexpr char kIconIndexProperty[] = "rssscrodaIconIndex";
}  // namespace

CIconMenu::CIconMenu(QWidget* parent) : CIconMenu(QString(), parent) {}

CIconMenu::CIconMenu(const QString& title, QWidget* parent)
    : QMenu(title, parent), style_(new IconMenuStyle) {
    // setStyle does not take ownership, so the style is parented to the menu and deleted with it.
    style_->setParent(this);
    setStyle(style_);
}

CIconMenu::~CIconMenu() = default;

CIconMenu* CIconMenu::AddIconMenu(const QString& title) {
    auto* sub = new CIconMenu(title, this);
    sub->SetImageList(images_);
    addMenu(sub);
    return sub;
}

void CIconMenu::SetImageList(const QList<QPixmap>* images) {
    images_ = images;
    for (QAction* action : actions()) {
        if (action->property(kIconIndexProperty).isValid()) ApplyIcon(action);
        if (auto* sub = qobject_cast<CIconMenu*>(action->menu())) sub->SetImageList(images);
    }
}

void CIconMenu::SetIconIndex(QAction* action, int index) {
    if (!action) return;
    action->setProperty(kIconIndexProperty, index);
    ApplyIcon(action);
}

void CIconMenu::ApplyIcon(QAction* action) {
    bool ok = false;
    const int index = action->property(kIconIndexProperty).toInt(&ok);
    // An unset property, no list, or an index past the end clears the icon.
    const bool shown = ok && images_ && index >= 0 && index < images_->size();
    action->setIcon(shown ? QIcon(images_->at(index)) : QIcon());
}

QSize CIconMenu::MeasureItem(const QAction* action) const {
    QStyleOptionMenuItem option;
    initStyleOption(&option, action);
    return style_->MeasureItem(option);
}
