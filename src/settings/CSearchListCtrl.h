#pragma once

#include <QFont>
#include <QString>
#include <QTreeWidget>
#include <cstdint>

// The keyword page's result list: one row per site found, with a check box,
// the site's name in the visible column and its address in a hidden one.
// While it has no rows it shows a message instead (searching, nothing found).
class CSearchListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    // COLORREF (0x00BBGGRR).
    static constexpr std::uint32_t kMessageColour = 0x9C9A9C;
    // Share of the viewport's width that the name column takes, in percent.
    static constexpr int kNameColumnPercent = 98;

    explicit CSearchListCtrl(QWidget* parent = nullptr);

    // Shown centred while the list is empty; an empty text shows nothing.
    void SetMessage(const QString& message);
    const QString& Message() const { return message_; }
    std::uint32_t MessageColour() const { return messageColour_; }
    // 10 points of the Japanese interface face.
    const QFont& MessageFont() const { return messageFont_; }

    // Appends an unchecked row.
    void AddRow(const QString& name, const QString& address);
    int RowCount() const { return topLevelItemCount(); }
    QString RowName(int row) const;
    QString RowAddress(int row) const;
    bool IsRowChecked(int row) const;
    void SetRowChecked(int row, bool checked);
    // Checks or unchecks every row, with one checksChanged at the end.
    void SetAllChecked(bool checked);
    int CheckedCount() const;
    // The name column at its share of the width; the address column hidden.
    void FitColumns();

signals:
    // A row was double-clicked, or Return was pressed on it.
    void rowActivated(int row);
    // A row's check box changed.
    void checksChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString message_;
    std::uint32_t messageColour_ = kMessageColour;
    QFont messageFont_;
};
