#pragma once

#include <QLabel>
#include <QString>

// A one-line text that ends in "…" when it does not fit; the whole text is
// its tooltip and what a screen reader says.
class CEllipsisStatic : public QLabel {
    Q_OBJECT
public:
    explicit CEllipsisStatic(QWidget* parent = nullptr);

    void SetFullText(const QString& text);
    const QString& FullText() const { return fullText_; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();

    QString fullText_;
};
