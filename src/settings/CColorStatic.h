#pragma once

#include <QWidget>

// A colour swatch: the colour (COLORREF 0x00BBGGRR) as a soft vertical
// gradient inside a rounded rectangle.
class CColorStatic : public QWidget {
    Q_OBJECT
public:
    static constexpr double kCornerRadius = 2.5;  // a 5 x 5 corner

    explicit CColorStatic(QWidget* parent = nullptr);

    void SetColour(quint32 colour);
    quint32 Colour() const { return colour_; }
    // What a screen reader says for the colour.
    QString ValueText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    quint32 colour_ = 0;
};
