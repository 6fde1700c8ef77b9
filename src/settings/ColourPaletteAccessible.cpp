/*
 * Exposes the palette as a list of accessible children, made lazily per child index and cached as
 * registered ids until the list is destroyed. Child index and palette box convert both ways
 * through ChildIndex and BoxOfChild, which every lookup goes through.
 */
#include "settings/ColourPaletteAccessible.h"

#include "settings/CColourPalette.h"
#include "settings/PaletteCellAccessible.h"

ColourPaletteAccessible::ColourPaletteAccessible(CColourPalette* palette)
    : QAccessibleWidget(palette, QAccessible::List) {}

ColourPaletteAccessible::~ColourPaletteAccessible() {
    // The cells have no object of their own; the cache keeps them until told.
    for (const QAccessible::Id id : std::as_const(children_))
        QAccessible::deleteAccessibleInterface(id);
}

int ColourPaletteAccessible::ChildIndex(const PaletteNavigator& navigator, int box) {
    if (box == PaletteNavigator::kAutomaticBox) return 0;
    if (box == PaletteNavigator::kCustomBox) return navigator.Count() + 1;
    // With 40 colours the automatic box is index 0, box 5 is index 6 and the custom box is index
    // 41; any other box gives -1.
    return box >= 0 && box < navigator.Count() ? box + 1 : -1;
}

int ColourPaletteAccessible::BoxOfChild(const PaletteNavigator& navigator, int index) {
    if (index == 0) return PaletteNavigator::kAutomaticBox;
    if (index == navigator.Count() + 1) return PaletteNavigator::kCustomBox;
    // Out-of-range indexes give kNoBox, though child() rejects them before asking.
    return index > 0 && index <= navigator.Count() ? index - 1 : PaletteNavigator::kNoBox;
}

CColourPalette* ColourPaletteAccessible::Palette() const {
    return static_cast<CColourPalette*>(widget());
}

int ColourPaletteAccessible::childCount() const {
    return Palette()->Navigator().Count() + 2;
}

QAccessibleInterface* ColourPaletteAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    auto found = children_.constFind(index);
    // The cache holds ids; the registry hands back the interface it owns for that id.
    if (found != children_.constEnd()) return QAccessible::accessibleInterface(*found);
    auto* cell = new PaletteCellAccessible(Palette(), BoxOfChild(Palette()->Navigator(), index));
    children_.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int ColourPaletteAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* cell = dynamic_cast<const PaletteCellAccessible*>(child);
    // Interfaces that are not cells, or cells of another palette, are not this list's children.
    if (!cell || cell->parent() != this) return -1;
    return ChildIndex(Palette()->Navigator(), cell->Box());
}

QAccessibleInterface* ColourPaletteAccessible::childAt(int x, int y) const {
    // Qt passes screen coordinates; the layout works in the palette's own.
    const QPoint p = Palette()->mapFromGlobal(QPoint(x, y));
    const int box = Palette()->Layout().BoxAt(p.x(), p.y());
    return box == PaletteNavigator::kNoBox ? nullptr
                                           : child(ChildIndex(Palette()->Navigator(), box));
}

QAccessibleInterface* ColourPaletteAccessible::focusChild() const {
    const int box = Palette()->Navigator().Highlight();
    return box == PaletteNavigator::kNoBox ? nullptr
                                           : child(ChildIndex(Palette()->Navigator(), box));
}
