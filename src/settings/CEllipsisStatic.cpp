/*
 * Shows as much of fullText_ as fits the label's width, cut with an ellipsis on the right. The cut
 * text is worked out again on each SetFullText and each resize, while the full text stays the
 * tooltip and accessible name.
 */
#include "settings/CEllipsisStatic.h"

#include <QResizeEvent>

CEllipsisStatic::CEllipsisStatic(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    // The ignored horizontal policy lets a layout make the label narrower than its text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void CEllipsisStatic::SetFullText(const QString& text) {
    fullText_ = text;
    setToolTip(text);
    setAccessibleName(text);
    Elide();
}

QSize CEllipsisStatic::minimumSizeHint() const {
    // Any width will do: the text gives way.
    return QSize(0, QLabel::minimumSizeHint().height());
}

QSize CEllipsisStatic::sizeHint() const {
    return QSize(fontMetrics().horizontalAdvance(fullText_), QLabel::sizeHint().height());
}

void CEllipsisStatic::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Elide();
}

void CEllipsisStatic::Elide() {
    const QString shown =
        fontMetrics().elidedText(fullText_, Qt::ElideRight, contentsRect().width());
    // The text is set only when it differs, which spares QLabel needless updates on every resize.
    if (shown != text()) QLabel::setText(shown);
}
