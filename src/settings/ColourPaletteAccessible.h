#pragma once

#include <QAccessibleWidget>
#include <QHash>

class CColourPalette;
class PaletteNavigator;

// The colour palette for screen readers: a list whose items are the
// "Automatic" row, the colour cells and the "More Colors..." row, in that
// order, each named as its tooltip reads. The focused item is the
// highlighted entry.
class ColourPaletteAccessible : public QAccessibleWidget {
public:
    explicit ColourPaletteAccessible(CColourPalette* palette);
    ~ColourPaletteAccessible() override;

    // Child index <-> palette box.
    static int ChildIndex(const PaletteNavigator& navigator, int box);
    static int BoxOfChild(const PaletteNavigator& navigator, int index);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    CColourPalette* Palette() const;

    mutable QHash<int, QAccessible::Id> children_;  // made when first asked for
};
