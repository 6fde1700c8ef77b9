#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "storage/ItemList.h"
#include "ticker/core/PixelRect.h"

class CFeedListBox;

// The drop-down list next to the scroller: a borderless always-on-top popup
// with a 14-pixel title bar (its name and a close mark) over a CFeedListBox.
// It shows the items as they were when it was opened. Opening an item or
// clicking the close mark reports to the ticker and closes the popup, which
// then deletes itself; slots must not delete it.
class CFeedListWnd : public QWidget {
    Q_OBJECT
public:
    // COLORREF (0x00BBGGRR).
    static constexpr std::uint32_t kBorderColour = 0xA7A7A6;
    static constexpr std::uint32_t kNameColour = 0x757471;
    static constexpr std::uint32_t kCloseMarkColour = 0x6B6A69;
    // The rows' colours while the ticker shows a list.
    static constexpr std::uint32_t kRowColour = 0xF2F2F2;
    static constexpr std::uint32_t kSelectedRowColour = 0xFAFAFA;

    // Copies `items` into the rows. `name` is shown in the title bar: the
    // feed list is "feed_list", the info list the sponsor portal's host.
    // `parent` (the strip) keeps the popup in front of it and deletes it
    // with itself.
    CFeedListWnd(const ItemList& items, const QString& name, QWidget* parent = nullptr);
    ~CFeedListWnd() override;

    // The popup's screen rectangle for the scroller's screen rectangle on a
    // screen (both right/bottom exclusive).
    static PixelRect ListRect(const PixelRect& scroller, const PixelRect& screen);

    // Places the popup at `rect` (screen pixels) and shows it.
    void Open(const PixelRect& rect);
    // Follows the strip when it moves.
    void MoveTo(const PixelRect& rect);

    const QString& Name() const { return name_; }
    CFeedListBox* ListBox() const { return box_; }

signals:
    // A row was double-clicked; the popup closes after this returns.
    void itemOpened(const RssItem& item);
    // The close mark was clicked; the popup closes after this returns.
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnItemOpened(const RssItem& item);

    QString name_;
    QFont nameFont_;
    CFeedListBox* box_ = nullptr;  // a child widget
};
