/*
 * Answers screen reader queries for one palette box by asking the palette and its navigator at
 * each call, so name, value, position and focus follow the palette as it changes. Through the
 * QPointer, each query gives an empty or invalid answer once the palette is gone.
 */
#include "settings/PaletteCellAccessible.h"

#include <QAccessible>

#include "settings/CColourPalette.h"
#include "settings/QtColorref.h"

PaletteCellAccessible::PaletteCellAccessible(CColourPalette* palette, int box)
    : palette_(palette), box_(box) {}

bool PaletteCellAccessible::isValid() const {
    return palette_ && palette_->Navigator().IsValidBox(box_);
}

QWindow* PaletteCellAccessible::window() const {
    return palette_ ? palette_->windowHandle() : nullptr;
}

QAccessibleInterface* PaletteCellAccessible::parent() const {
    return palette_ ? QAccessible::queryAccessibleInterface(palette_.data()) : nullptr;
}

QString PaletteCellAccessible::text(QAccessible::Text t) const {
    if (!palette_) return {};
    switch (t) {
        case QAccessible::Name:
            // The name is the palette's box text with surrounding blanks removed.
            return palette_->BoxName(box_).trimmed();
        case QAccessible::Description:
            // A colour cell also tells its value.
            if (box_ < 0) return {};
            return ToQColor(*palette_->Navigator().ColourOf(box_)).name().toUpper();
        default:
            return {};
    }
}

QRect PaletteCellAccessible::rect() const {
    if (!palette_) return {};
    const QRect r = palette_->BoxRect(box_);
    // BoxRect is in palette coordinates; the accessible rectangle must be in screen coordinates.
    return QRect(palette_->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::State PaletteCellAccessible::state() const {
    QAccessible::State s;
    if (!palette_) {
        s.invalid = true;
        return s;
    }
    s.focusable = true;
    s.selectable = true;
    // The one highlighted box reads as both focused and selected; every other box is neither.
    const bool highlighted = palette_->Navigator().Highlight() == box_;
    s.focused = highlighted;
    s.selected = highlighted;
    s.invisible = !palette_->isVisible();
    return s;
}
