#pragma once

#include <QString>

#include "settings/CIconMenu.h"

class QAction;

// The strip's popup menu "メインメニュー用". Every command's id is in its
// action's data(). Check marks follow the choice by themselves: one of the
// transparency items and one of the two size modes is checked at a time, and
// "常に手前に表示" toggles; the owner sets the starting state.
class TickerMenu : public CIconMenu {
    Q_OBJECT
public:
    static constexpr int kOption = 32784;
    static constexpr int kTopmost = 32785;
    static constexpr int kExit = 32786;
    static constexpr int kTransparency50 = 32806;
    static constexpr int kTransparency100 = 32811;
    static constexpr int kNormalMode = 32820;
    static constexpr int kWideMode = 32821;
    static constexpr int kHelp = 32830;

    explicit TickerMenu(QWidget* parent = nullptr);

    // The action of a command id, in this menu or a submenu; null when none.
    QAction* Action(int id) const;
    // The command id of an action of this menu, or 0.
    static int IdOf(const QAction* action);

    // The transparency item of an opacity (50 .. 100 percent) and back.
    static int TransparencyId(int percent) { return percent / 10 + 32801; }
    static int TransparencyPercent(int id) { return id * 10 - 328010; }

    // Shows "半透明度の設定(&T)" only while the window can be translucent
    // (a compositing manager runs); it comes back when one starts.
    void SetTransparencyAvailable(bool available);
    bool TransparencyAvailable() const;
    CIconMenu* TransparencyMenu() const { return transparency_; }

private:
    QAction* AddCommand(CIconMenu* menu, const QString& text, int id, bool checkable = false);

    CIconMenu* transparency_ = nullptr;
};
