/*
 * Loads the two tree-icon strips from the Qt resources and cuts each into square pixmaps, left to
 * right.
 */
#include "settings/TreeIcons.h"

#include <QString>

namespace {

QList<QPixmap> LoadStrip(const char* name) {
    return TreeIcons::Split(QImage(QStringLiteral(":/treeicons/") + QLatin1String(name)));
}

}  // namespace

QList<QPixmap> TreeIcons::FirstStrip() {
    return LoadStrip("first.png");
}

QList<QPixmap> TreeIcons::SecondStrip() {
    return LoadStrip("second.png");
}

QList<QPixmap> TreeIcons::Split(const QImage& strip, int size) {
    QList<QPixmap> images;
    // A non-positive size or a strip of another height gives no images. A partial square at the
    // right end is dropped: width 170 at size 16 gives 10 images.
    if (size <= 0 || strip.height() != size) return images;
    const QImage argb = strip.convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x + size <= argb.width(); x += size)
        images.append(QPixmap::fromImage(argb.copy(x, 0, size, size)));
    return images;
}
