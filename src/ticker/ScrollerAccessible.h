#pragma once

#include <QAccessibleWidget>
#include <array>
#include <memory>

class CScrollStaticRev2;

// What a screen reader (AT-SPI through Qt) finds in the scroller: its two
// lines, named by the entry they show and with a press action that opens the
// entry's link, and its four buttons, named and pressable.
class ScrollerAccessible : public QAccessibleWidget {
public:
    enum Part { kFeedLine, kInfoLine, kOptions, kSwap, kFeedList, kInfoList, kPartCount };

    explicit ScrollerAccessible(CScrollStaticRev2* scroller);
    ~ScrollerAccessible() override;

    int childCount() const override { return kPartCount; }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;

    // Makes the factory known to Qt; the scroller calls it once.
    static void Install();
    // Tells a listening screen reader that a line shows another entry.
    static void LineChanged(CScrollStaticRev2* scroller, Part line);

private:
    class PartAccessible;
    CScrollStaticRev2* Scroller() const;
    std::array<QAccessible::Id, kPartCount> ids_{};
};
