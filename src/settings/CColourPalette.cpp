/*
 * A popup palette of colour boxes from ColourTable, framed by an automatic text box before them
 * and a custom text box after them. PaletteNavigator keeps the highlighted box, the box of the
 * colour on open and the arrow-key moves; PaletteLayout gives each box's rectangle and finds the
 * box under a point. Mouse moves and arrow keys move the highlight; a left release on a box,
 * Return, Enter or Space choose it; Escape, a release outside or any hiding cancel. The ended_
 * flag lets at most one of chosen() and cancelled() be emitted, and Dismiss() hides without
 * either.
 */
#include "settings/CColourPalette.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "settings/ColourPaletteAccessible.h"
#include "settings/ControlsAccessibility.h"
#include "settings/QtColorref.h"

namespace {

// The text boxes are sized by the wider and taller of the two captions, so either fits.
PaletteLayout MakeLayout(const QFont& font, int count, const QString& a, const QString& b) {
    const QFontMetrics metrics(font);
    const QSize first = metrics.size(Qt::TextSingleLine, a);
    const QSize second = metrics.size(Qt::TextSingleLine, b);
    return PaletteLayout(count, ColourTable::kColumns, std::max(first.width(), second.width()),
                         std::max(first.height(), second.height()));
}

// Per channel 207/256 of the menu colour and 48/256 of the highlight colour.
QColor EntryBackground(const QColor& menu, const QColor& highlight) {
    // With a menu channel of 240 and a highlight channel of 0 this gives 49680 / 256, 194; with
    // both at 255 it gives 254, and the cap at 255 keeps any result in range.
    const auto mix = [](int m, int h) { return std::min(255, (m * 207 + h * 48) / 256); };
    return QColor(mix(menu.red(), highlight.red()), mix(menu.green(), highlight.green()),
                  mix(menu.blue(), highlight.blue()));
}

}  // namespace

CColourPalette::CColourPalette(std::uint32_t initialColour, const QString& defaultText,
                               const QString& customText, QWidget* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      defaultText_(defaultText),
      customText_(customText),
      navigator_(ColourTable::Entries(), initialColour),
      layout_(MakeLayout(font(), navigator_.Count(), defaultText, customText)) {
    InstallControlsAccessibility();
    // A click outside only closes the palette; it does not reach the button
    // below and open it again.
    setAttribute(Qt::WA_NoMouseReplay);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The palette's size comes from the layout alone and does not change afterwards.
    setFixedSize(layout_.Width(), layout_.Height());
    setAccessibleName(QStringLiteral("Colours"));
}

CColourPalette::~CColourPalette() = default;

QRect CColourPalette::BoxRect(int box) const {
    const PixelRect r = layout_.Box(box);
    return QRect(r.left, r.top, r.width(), r.height());
}

QString CColourPalette::BoxName(int box) const {
    if (box == PaletteNavigator::kAutomaticBox) return defaultText_;
    if (box == PaletteNavigator::kCustomBox) return customText_;
    // Any other negative or too large box has no name.
    if (box < 0 || box >= navigator_.Count()) return {};
    return QString::fromUtf8(ColourTable::Entries()[static_cast<std::size_t>(box)].name);
}

void CColourPalette::Highlight(int box) {
    // When the navigator reports no change, nothing is repainted, announced or emitted.
    if (!navigator_.SetHighlight(box)) return;
    update();
    AnnounceHighlight();
    emit highlightChanged(box);
}

void CColourPalette::Move(PaletteNavigator::Direction direction) {
    if (!navigator_.Move(direction)) return;
    update();
    AnnounceHighlight();
    emit highlightChanged(navigator_.Highlight());
}

void CColourPalette::Choose() {
    if (ended_) return;
    // Choosing with nothing highlighted counts as a cancel.
    if (navigator_.Highlight() == PaletteNavigator::kNoBox) return Cancel();
    ended_ = true;
    emit chosen(navigator_.Highlight());
}

void CColourPalette::Cancel() {
    if (ended_) return;
    ended_ = true;
    emit cancelled();
}

void CColourPalette::Dismiss() {
    // Setting ended_ before hide() keeps the Cancel() in hideEvent() from emitting cancelled().
    ended_ = true;
    hide();
}

void CColourPalette::AnnounceHighlight() {
    const int box = navigator_.Highlight();
    // A screen reader is told of the newly highlighted box as a focus move to its child index, and
    // only while accessibility is active.
    if (box == PaletteNavigator::kNoBox || !QAccessible::isActive()) return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(ColourPaletteAccessible::ChildIndex(navigator_, box));
    QAccessible::updateAccessibility(&focus);
}

void CColourPalette::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), EntryBackground(colours.color(QPalette::Window),
                                             colours.color(QPalette::Highlight)));
    // The automatic box, the colour boxes and the custom box, in that order; the frame is drawn
    // last so nothing covers it.
    DrawBox(painter, PaletteNavigator::kAutomaticBox);
    for (int i = 0; i < navigator_.Count(); ++i) DrawBox(painter, i);
    DrawBox(painter, PaletteNavigator::kCustomBox);
    // The flat-menu frame: one line in the grey-text colour.
    painter.setPen(colours.color(QPalette::Disabled, QPalette::Text));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CColourPalette::DrawBox(QPainter& painter, int box) const {
    const QPalette& colours = palette();
    const QRect r = BoxRect(box);
    const bool highlighted = box == navigator_.Highlight();
    if (highlighted) painter.fillRect(r, colours.color(QPalette::Highlight));
    if (box == navigator_.InitialBox()) {
        // The colour the button had when the palette opened.
        painter.setPen(colours.color(QPalette::Shadow));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    // The two text boxes are the ones below zero; they show their caption, in highlighted-text
    // colour when highlighted.
    if (box < 0) {
        painter.setPen(colours.color(highlighted ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, BoxName(box));
        return;
    }
    // The swatch sits one pixel inside the layout's edge on every side, with a dark outline.
    const int inset = layout_.Edge() + 1;
    const QRect swatch = r.adjusted(inset, inset, -inset, -inset);
    painter.fillRect(swatch, ToQColor(*navigator_.ColourOf(box)));
    painter.setPen(colours.color(QPalette::Dark));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}

void CColourPalette::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const int box = layout_.BoxAt(p.x(), p.y());
    // Between the cells the highlight stays where it was.
    if (box != PaletteNavigator::kNoBox) Highlight(box);
}

void CColourPalette::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    // The popup sees the release even outside itself; there it cancels, while a release in a gap
    // between boxes does nothing.
    if (!rect().contains(p)) return Cancel();
    const int box = layout_.BoxAt(p.x(), p.y());
    if (box == PaletteNavigator::kNoBox) return;
    Highlight(box);
    Choose();
}

void CColourPalette::keyPressEvent(QKeyEvent* event) {
    using Direction = PaletteNavigator::Direction;
    switch (event->key()) {
        case Qt::Key_Left:
            return Move(Direction::kLeft);
        case Qt::Key_Right:
            return Move(Direction::kRight);
        case Qt::Key_Up:
            return Move(Direction::kUp);
        case Qt::Key_Down:
            return Move(Direction::kDown);
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            return Choose();
        case Qt::Key_Escape:
            return Cancel();
        default:
            event->accept();  // a popup keeps every key to itself
    }
}

void CColourPalette::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Closed from outside (a click elsewhere, the window manager): a cancel.
    Cancel();
}

bool CColourPalette::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int box = layout_.BoxAt(help->pos().x(), help->pos().y());
        // Only colour boxes get a tooltip; passing the box's rectangle hides the tip once the
        // pointer leaves that box.
        if (box >= 0)
            QToolTip::showText(help->globalPos(), BoxName(box), this, BoxRect(box));
        else
            QToolTip::hideText();
        // Returning true keeps the base class from showing a tooltip of its own.
        return true;
    }
    return QWidget::event(event);
}
