#pragma once

#include <QColor>
#include <QComboBox>
#include <QFont>

// The list of installed Japanese scalable font families (vertical-writing
// "@" variants left out), sorted, in 14-pixel rows. The names are drawn in
// the strip's 9-point interface font, not in their own faces.
class CFontCombo : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 14;
    static constexpr int kTextIndent = 5;
    static inline const QColor kBackgroundColor{255, 255, 255};
    static inline const QColor kDisabledBackgroundColor{245, 244, 234};
    static inline const QColor kSelectionFillColor{193, 210, 238};
    static inline const QColor kSelectionFrameColor{49, 106, 197};
    static inline const QColor kTextColor{80, 80, 80};
    static inline const QColor kSelectedTextColor{255, 255, 255};
    static inline const QColor kDisabledTextColor{201, 201, 194};

    explicit CFontCombo(QWidget* parent = nullptr);

    // Empties the list and lists the installed families again.
    void Fill();
    // The installed families that belong in the list.
    static QStringList JapaneseFamilies();
    // The face the names are drawn in: "MS UI Gothic", else "ＭＳ Ｐゴシック",
    // else the system's Japanese sans-serif; 9 points.
    static QFont ItemFont();
    // Draws one row as the list and the closed box show it.
    static void PaintItem(QPainter& painter, const QRect& rect, const QString& name, bool selected,
                          bool enabled, const QFont& font);

protected:
    void paintEvent(QPaintEvent* event) override;
};
