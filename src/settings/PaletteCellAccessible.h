#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class CColourPalette;

// One entry of the colour palette for screen readers: a list item named
// after the colour (or the row text), focused and selected while it is
// highlighted.
class PaletteCellAccessible : public QAccessibleInterface {
public:
    PaletteCellAccessible(CColourPalette* palette, int box);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

    int Box() const { return box_; }

private:
    QPointer<CColourPalette> palette_;
    int box_;
};
