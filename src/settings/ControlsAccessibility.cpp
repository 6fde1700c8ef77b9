/*
 * Registers one accessibility factory that gives the colour button, the palette, the colour swatch
 * and the browse button their interfaces, chosen by class name.
 */
#include "settings/ControlsAccessibility.h"

#include <QAccessible>

#include "settings/CBrowseButton.h"
#include "settings/CColorStatic.h"
#include "settings/CColourPalette.h"
#include "settings/CColourPickerXP.h"
#include "settings/ColourPaletteAccessible.h"
#include "settings/ControlAccessible.h"

namespace {

QAccessibleInterface* MakeInterface(const QString& className, QObject* object) {
    // Qt asks the factory with the name of each class in the object's hierarchy, so a match means
    // the object is of that class or derives from it, which the static casts rely on.
    if (className == QLatin1String("CColourPickerXP"))
        return new ControlAccessible(
            static_cast<QWidget*>(object), QAccessible::Button,
            [](QWidget* w) { return static_cast<CColourPickerXP*>(w)->ValueText(); },
            [](QWidget* w) { static_cast<CColourPickerXP*>(w)->OpenPalette(); }, true);
    if (className == QLatin1String("CColourPalette"))
        return new ColourPaletteAccessible(static_cast<CColourPalette*>(object));
    if (className == QLatin1String("CColorStatic"))
        return new ControlAccessible(
            static_cast<QWidget*>(object), QAccessible::Graphic,
            [](QWidget* w) { return static_cast<CColorStatic*>(w)->ValueText(); });
    if (className == QLatin1String("CBrowseButton"))
        return new ControlAccessible(
            static_cast<QWidget*>(object), QAccessible::Button,
            [](QWidget* w) { return static_cast<CBrowseButton*>(w)->text(); },
            [](QWidget* w) { static_cast<CBrowseButton*>(w)->OpenChooser(); });
    // Null lets Qt try its other factories and its built-in interfaces.
    return nullptr;
}

}  // namespace

void InstallControlsAccessibility() {
    // The static's initialiser runs once, so repeated calls never install the factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(MakeInterface);
        return true;
    }();
    (void)installed;
}
