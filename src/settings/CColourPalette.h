#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "settings/PaletteLayout.h"
#include "settings/PaletteNavigator.h"

// The drop-down palette of the colour button: a popup window that lives only
// while it is open. It turns the mouse and the keys into calls on its
// PaletteNavigator and reports what happened; the button decides what a
// choice means.
class CColourPalette : public QWidget {
    Q_OBJECT
public:
    CColourPalette(std::uint32_t initialColour, const QString& defaultText,
                   const QString& customText, QWidget* owner);
    ~CColourPalette() override;

    const PaletteNavigator& Navigator() const { return navigator_; }
    const PaletteLayout& Layout() const { return layout_; }
    // A box's rectangle in the palette's own coordinates.
    QRect BoxRect(int box) const;
    // The name of a box: a colour's table name (its tooltip), or the row text.
    QString BoxName(int box) const;

    // Direct calls, as the keys and the mouse make them.
    void Highlight(int box);
    void Move(PaletteNavigator::Direction direction);
    void Choose();  // the highlighted box; nothing highlighted cancels
    void Cancel();
    // Closes the window without reporting anything (the owner ended it).
    void Dismiss();

signals:
    void highlightChanged(int box);
    void chosen(int box);
    void cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void DrawBox(QPainter& painter, int box) const;
    void AnnounceHighlight();

    QString defaultText_;
    QString customText_;
    PaletteNavigator navigator_;
    PaletteLayout layout_;
    bool ended_ = false;
};
