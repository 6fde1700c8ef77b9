#pragma once

#include <QColor>
#include <QList>
#include <QMenu>
#include <QPixmap>
#include <QSize>
#include <QString>

class QAction;
class IconMenuStyle;

// A menu drawn in our own look: a light icon column on the left with check
// boxes and item icons, white items with a framed selection, and the text 26
// pixels in. Items are ordinary QActions ("&" marks the mnemonic); checkable
// actions show the check box; submenus made with AddIconMenu() are
// CIconMenus too and share the image list.
class CIconMenu : public QMenu {
    Q_OBJECT
public:
    explicit CIconMenu(QWidget* parent = nullptr);
    CIconMenu(const QString& title, QWidget* parent = nullptr);
    ~CIconMenu() override;

    // A submenu appended to this menu, drawn the same way.
    CIconMenu* AddIconMenu(const QString& title);

    // The item icons (16 x 16), not owned: the list must outlive the menu and
    // its submenus, which all use it.
    void SetImageList(const QList<QPixmap>* images);
    const QList<QPixmap>* ImageList() const { return images_; }
    // Shows image `index` of the image list beside the item; an index outside
    // the list shows no icon.
    void SetIconIndex(QAction* action, int index);

    // The size the menu gives an item: separators 6 high, others 22; the
    // width is the widest text plus 22 plus 4 measured so far by this menu.
    QSize MeasureItem(const QAction* action) const;

    static constexpr int kIconColumnWidth = 22;
    static constexpr int kTextGap = 4;
    static constexpr int kItemHeight = 22;
    static constexpr int kSeparatorHeight = 6;
    static constexpr int kCheckMarkSize = 7;
    // Room right of every item for the submenu arrow, as the system adds
    // beside owner-drawn items.
    static constexpr int kArrowSpace = 15;

    static inline const QColor kIconColumnColor{222, 237, 239};
    static inline const QColor kBackgroundColor{255, 255, 255};
    static inline const QColor kTextColor{0, 0, 0};
    static inline const QColor kDisabledColor{197, 194, 184};
    static inline const QColor kSelectionFrameColor{49, 106, 197};
    static inline const QColor kSelectionFillColor{193, 210, 238};
    static inline const QColor kCheckMarkColor{0, 0, 0};
    static inline const QColor kCheckFrameColor{49, 106, 197};
    static inline const QColor kCheckFillColor{230, 225, 232};
    static inline const QColor kMenuFrameColor{128, 128, 128};

private:
    void ApplyIcon(QAction* action);

    IconMenuStyle* style_;
    const QList<QPixmap>* images_ = nullptr;
};
