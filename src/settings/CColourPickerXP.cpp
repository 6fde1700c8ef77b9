/*
 * Runs one palette session for a colour button. A click, Down or F4 opens a CColourPalette placed
 * by PlacePopup, and its signals lead to OnHighlight, OnChosen and Finish. Finish closes the
 * palette first, then sets the colour and emits closeUp, the end signal and, if the colour
 * changed, selectionChanged. previous_ keeps the colour from when the palette opened, so a cancel
 * restores it and the full colour dialog starts from it. palette_ is a QPointer and is the only
 * record that a session is open; ClosePalette clears and disconnects it first, so nothing the
 * palette sends afterwards reaches the button.
 */
#include "settings/CColourPickerXP.h"

#include <QAccessible>
#include <QColorDialog>
#include <QKeyEvent>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "settings/CColourPalette.h"
#include "settings/ControlsAccessibility.h"
#include "settings/PopupPlacement.h"
#include "settings/QtColorref.h"

namespace {

constexpr int kArrowWidth = 12;

// The default ColourDialog is a modal QColorDialog that starts at the current colour. A rejected
// dialog gives nothing; an accepted one gives its colour converted back to COLORREF.
std::optional<quint32> RunColourDialog(quint32 current, QWidget* parent) {
    // The custom colours start white every time; none are kept.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor(Qt::white));
    QColorDialog dialog(ToQColor(current), parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return ToColorref(dialog.selectedColor());
}

// Makes edges one past the last pixel, because QRect's right() and bottom() are inclusive:
// QRect(0, 0, 10, 20) has right() 9 and bottom() 19, which gives {0, 0, 10, 20}.
PixelRect ToPixelRect(const QRect& r) {
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

}  // namespace

// The default colour starts as the widget palette's window colour. The button paints this colour
// for the Automatic marker until SetDefaultColour replaces it.
CColourPickerXP::CColourPickerXP(QWidget* parent)
    : QPushButton(parent),
      defaultColour_(ToColorref(palette().color(QPalette::Window))),
      colourDialog_(RunColourDialog) {
    InstallControlsAccessibility();
    // Enter belongs to the dialog's default button, as for any owner-drawn button.
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    // Every click, including the one QPushButton makes from Space, goes to OpenPalette, which
    // ignores it while a palette is already open.
    connect(this, &QPushButton::clicked, this, &CColourPickerXP::OpenPalette);
}

CColourPickerXP::~CColourPickerXP() {
    // The palette must not report to a button that is going away.
    if (palette_) {
        // Disconnecting before the delete means no signal the palette emits while it is being
        // destroyed can reach Finish or another slot of this button.
        palette_->disconnect(this);
        delete palette_;
    }
}

void CColourPickerXP::SetColour(quint32 colour) {
    // An equal colour returns early, so it causes neither a repaint nor an accessibility event.
    if (colour == colour_) return;
    colour_ = colour;
    update();
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

quint32 CColourPickerXP::DisplayedColour() const {
    // The marker shows as the default colour. For example, colour_ kAutomatic with defaultColour_
    // 0x00FFFFFF paints a white swatch.
    return colour_ == kAutomatic ? defaultColour_ : colour_;
}

void CColourPickerXP::SetDefaultColour(quint32 colour) {
    defaultColour_ = colour;
    update();
}

QString CColourPickerXP::ValueText() const {
    return QString::fromStdString(ColourTable::Describe(colour_));
}

CColourPalette* CColourPickerXP::Palette() const {
    return palette_.data();
}

void CColourPickerXP::OpenPalette() {
    // previous_ is taken before the palette exists, because OnChosen and Finish fall back to it.
    if (palette_ || !isEnabled()) return;
    previous_ = colour_;
    palette_ = new CColourPalette(colour_, defaultText_, customText_, this);
    connect(palette_, &CColourPalette::highlightChanged, this, &CColourPickerXP::OnHighlight);
    connect(palette_, &CColourPalette::chosen, this, &CColourPickerXP::OnChosen);
    connect(palette_, &CColourPalette::cancelled, this, [this] { Finish(std::nullopt); });

    const QRect button(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* where = screen();
    // Without a screen, the button's own rectangle serves as the area PlacePopup fits the palette
    // into.
    const QRect area = where ? where->availableGeometry() : button;
    const PixelRect placed =
        PlacePopup(ToPixelRect(button), palette_->width(), palette_->height(), ToPixelRect(area));
    // The palette is moved before show, so it first appears where it was placed. It then takes
    // focus so the keys drive its navigator.
    palette_->move(placed.left, placed.top);
    palette_->show();
    palette_->setFocus(Qt::PopupFocusReason);
    emit dropDown(colour_);
}

void CColourPickerXP::OnHighlight(int box) {
    if (!palette_) return;
    const std::optional<quint32> colour = palette_->Navigator().ColourOf(box);
    // A box for which ColourOf gives nothing reports nothing. With tracking on, the button shows
    // each highlighted colour until Finish sets the final one.
    if (!colour) return;
    if (trackSelection_) SetColour(*colour);
    emit selectionChanged(*colour);
}

void CColourPickerXP::OnChosen(int box) {
    if (!palette_) return;
    // Any box but kCustomBox ends the session with that box's colour. A box with no colour gives
    // nothing, which Finish treats as a cancel.
    if (box != PaletteNavigator::kCustomBox) return Finish(palette_->Navigator().ColourOf(box));
    // "More Colors...": the palette goes, the full dialog decides.
    ClosePalette();
    // The palette is already closed here, so Finish's own ClosePalette finds palette_ null and
    // returns. The dialog starts from the colour at opening, with the default colour standing in
    // for Automatic. Without a dialog set, the session ends as a cancel.
    const quint32 start = previous_ == kAutomatic ? defaultColour_ : previous_;
    Finish(colourDialog_ ? colourDialog_(start, this) : std::nullopt);
}

void CColourPickerXP::Finish(std::optional<quint32> chosen) {
    ClosePalette();
    // Cancel example: previous_ is 0x0000FF and tracking moved colour_ to 0x00FF00. value_or sets
    // colour_ back to 0x0000FF, then closeUp and selectionEndCancel(0x0000FF) follow, and no
    // selectionChanged.
    SetColour(chosen.value_or(previous_));
    emit closeUp();
    if (chosen)
        emit selectionEndOk(colour_);
    else
        emit selectionEndCancel(previous_);
    // The comparison is with previous_, not with the colour before Finish, so a tracked highlight
    // that is then chosen still reports the change.
    if (colour_ != previous_) emit selectionChanged(colour_);
}

void CColourPickerXP::ClosePalette() {
    if (!palette_) return;
    CColourPalette* palette = palette_;
    // palette_ is cleared before Dismiss, so any call that re-enters during the hide sees no
    // palette. deleteLater is used because this can run inside one of the palette's own signals.
    palette_ = nullptr;
    palette->disconnect(this);
    palette->Dismiss();
    palette->deleteLater();
}

QSize CColourPickerXP::sizeHint() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    // The contents are three arrow widths plus 8, so 44 pixels wide, and one text line plus 4
    // high; the style then adds the button margins. The text is cleared so the button's caption
    // does not widen it.
    const QSize inside(3 * kArrowWidth + 8, fontMetrics().height() + 4);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, inside, this);
}

void CColourPickerXP::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    // The bevel is drawn sunken while the palette is open.
    if (palette_) option.state |= QStyle::State_Sunken;
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    const QRect inside = style()
                             ->subElementRect(QStyle::SE_PushButtonContents, &option, this)
                             .adjusted(1, 1, -1, -1);
    QStyleOption arrow(option);
    arrow.rect =
        QRect(inside.right() - kArrowWidth + 1, inside.top(), kArrowWidth, inside.height());
    painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrow);

    // The swatch takes the contents minus the arrow and a 2-pixel gap. For contents 60 pixels
    // wide, the arrow takes the last 12 and the swatch 46.
    const QRect swatch = inside.adjusted(0, 0, -kArrowWidth - 2, 0);
    painter.fillRect(swatch, ToQColor(DisplayedColour()));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = inside.adjusted(-1, -1, 1, 1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void CColourPickerXP::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Down:
        case Qt::Key_F4:
            OpenPalette();
            return;
        case Qt::Key_Up:
            return;  // swallowed, so it does not move the focus
        default:
            // Other keys, Space among them, go to QPushButton, which turns Space into a click.
            QPushButton::keyPressEvent(event);
    }
}
