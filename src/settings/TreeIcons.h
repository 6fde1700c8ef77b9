#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>

// The images of the site folder tree, our own pixel art compiled in from
// tools/tree_icons/. The option sheet loads both strips once and hands them
// to its pages and dialogs, which pass them on to their trees.
class TreeIcons {
public:
    static constexpr int kSize = 16;
    // The item images: 0 keyword subscription, 1 feed site, 2 folder in the
    // default colour, 3 to 9 the folder in the colours 0 to 6.
    static constexpr int kFirstStripCount = 10;
    // The same images and, for the tree's menu, the delete mark.
    static constexpr int kSecondStripCount = 11;
    static constexpr int kDeleteImage = 10;

    static QList<QPixmap> FirstStrip();
    static QList<QPixmap> SecondStrip();
    // The square images of a strip, left to right.
    static QList<QPixmap> Split(const QImage& strip, int size = kSize);
};
