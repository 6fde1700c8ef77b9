/*
 * Builds the popup menu's commands and submenus, each action carrying its command id in data(),
 * and finds actions again by that id. Exclusive QActionGroups keep one transparency item and one
 * size mode checked.
 */
#include "ticker/TickerMenu.h"

#include <QAction>
#include <QActionGroup>

namespace {

// The search goes depth first through submenus and skips separators; the first action whose data
// matches wins.
QAction* FindAction(const QMenu* menu, int id) {
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && action->data().toInt() == id) return action;
        if (const QMenu* sub = action->menu()) {
            if (QAction* found = FindAction(sub, id)) return found;
        }
    }
    return nullptr;
}

}  // namespace

TickerMenu::TickerMenu(QWidget* parent) : CIconMenu(QStringLiteral("メインメニュー用"), parent) {
    AddCommand(this, QStringLiteral("オプション(&O)"), kOption);
    addSeparator();

    transparency_ = AddIconMenu(QStringLiteral("半透明度の設定(&T)"));
    auto* opacity = new QActionGroup(transparency_);
    // Ids 32806 to 32811 give six items, 50% to 100%; for example, 32806 x 10 - 328010 = 50.
    for (int id = kTransparency50; id <= kTransparency100; ++id) {
        const QString text = QStringLiteral("%1%").arg(TransparencyPercent(id));
        opacity->addAction(AddCommand(transparency_, text, id, true));
    }

    CIconMenu* size = AddIconMenu(QStringLiteral("表示サイズ域(&W)"));
    auto* modes = new QActionGroup(size);
    modes->addAction(AddCommand(size, QStringLiteral("ノーマルモード(&N)"), kNormalMode, true));
    modes->addAction(AddCommand(size, QStringLiteral("ワイドモード(&W)"), kWideMode, true));

    AddCommand(this, QStringLiteral("常に手前に表示(&A)"), kTopmost, true);
    addSeparator();
    AddCommand(this, QStringLiteral("ヘルプ(&H)"), kHelp);
    addSeparator();
    AddCommand(this, QStringLiteral("終了(&X)"), kExit);
}

QAction* TickerMenu::AddCommand(CIconMenu* menu, const QString& text, int id, bool checkable) {
    QAction* action = menu->addAction(text);
    action->setData(id);
    action->setCheckable(checkable);
    return action;
}

QAction* TickerMenu::Action(int id) const {
    return FindAction(this, id);
}

// A null action gives 0, as does an action whose data holds no id.
int TickerMenu::IdOf(const QAction* action) {
    return action ? action->data().toInt() : 0;
}

void TickerMenu::SetTransparencyAvailable(bool available) {
    // Hiding the submenu's own action removes the whole submenu from the menu;
    // TransparencyAvailable reads that same flag back.
    transparency_->menuAction()->setVisible(available);
}

bool TickerMenu::TransparencyAvailable() const {
    return transparency_->menuAction()->isVisible();
}
