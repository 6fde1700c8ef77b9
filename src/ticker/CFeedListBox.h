#pragma once

#include <QFont>
#include <QListWidget>
#include <QString>
#include <cstdint>
#include <vector>

#include "storage/RssItem.h"

// The rows of the headline drop-down list (and of the keyword page's
// preview): one row per item, each drawn as date, site name and title on two
// lines. A row keeps its item as the tagged line of FeedListRow and is read
// back from it, so what a row shows is what a double click opens.
class CFeedListBox : public QListWidget {
    Q_OBJECT
public:
    // Colours are COLORREF (0x00BBGGRR).
    static constexpr std::uint32_t kDefaultBackColour = 0xEFEBEF;
    static constexpr std::uint32_t kDefaultSelectedColour = 0xFFF8EC;
    static constexpr std::uint32_t kSeparatorColour = 0xA6A4A6;
    static constexpr std::uint32_t kTextColour = 0x757471;
    static constexpr std::uint32_t kDateLabelColour = 0xBB93EF;
    static constexpr std::uint32_t kSiteLabelColour = 0x6699FF;

    // What a row shows, cut to its cells as drawn.
    struct ShownRow {
        QString date;  // empty for items without a date after 2000
        QString site;
        QString title;
    };

    explicit CFeedListBox(QWidget* parent = nullptr);
    ~CFeedListBox() override;

    // The row background and the selected row's background.
    void SetColours(std::uint32_t back, std::uint32_t selectedBack);
    // Replaces every row: one per item, in order.
    void SetItems(const std::vector<RssItem>& items);
    void AddItem(const RssItem& item);
    // A row's item as read back from its text; an empty item out of range.
    RssItem ItemAt(int row) const;
    ShownRow Shown(int row) const;
    // 8.7 points of the strip's Japanese interface face.
    const QFont& RowFont() const { return rowFont_; }

signals:
    // A row was double-clicked (also when its link is empty).
    void itemOpened(const RssItem& item);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class RowDelegate;

    QRect RowRect(int row) const;
    ShownRow ShownIn(const RssItem& item, const QRect& rowRect) const;
    void DrawRow(QPainter& painter, const QRect& rowRect, int row, bool selected) const;

    std::uint32_t backColour_ = kDefaultBackColour;
    std::uint32_t selectedColour_ = kDefaultSelectedColour;
    QFont rowFont_;
};
