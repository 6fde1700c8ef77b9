/*
 * Turns a push button into a path picker whose caption is the chosen path. Four routes reach
 * OpenChooser(): a left mouse press, Return or Enter, and the clicked() signal that Space and the
 * accessible press action raise; the left release is swallowed so the mouse never clicks too.
 * OpenChooser() builds a Request for the current mode through MakeRequest() and hands it to the
 * chooser function, RunChooser unless SetChooser() replaced it. A non-empty result becomes the
 * caption and raises an accessibility event, and in folder mode also folderChosen().
 */
#include "settings/CBrowseButton.h"

#include <QAccessible>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>

#include "settings/ControlsAccessibility.h"
#include "settings/FileDialogFilter.h"

namespace {

// The sound files. "*.wav" rather than a bare "*wav", which would also take
// names like "x.xwav" that are no wave files.
constexpr char kFileFilter[] = "wave file(*.wav)|*.wav|mp3 file(*.mp3)|*.mp3||";
// Put into the file dialog's name box as it opens.
constexpr char kInitialName[] = "*.wav;*.mp3";
constexpr char kFolderTitle[] = "フォルダの選択";

// Any mode other than kFileMode gets the folder chooser; file mode runs a modal open dialog that
// only accepts an existing file.
QString RunChooser(const CBrowseButton::Request& request, QWidget* parent) {
    if (request.mode != CBrowseButton::kFileMode)
        return QFileDialog::getExistingDirectory(parent, request.title, request.startPath,
                                                 QFileDialog::ShowDirsOnly);
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(request.filters);
    dialog.selectFile(request.initialName);
    // A cancelled dialog, or one that returns no file, yields an empty string, which OpenChooser()
    // takes as nothing chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

}  // namespace

// The chooser starts as RunChooser; SetChooser() may put any other function in its place.
CBrowseButton::CBrowseButton(QWidget* parent) : QPushButton(parent), chooser_(RunChooser) {
    InstallControlsAccessibility();
    // Without tracking, mouseMoveEvent only arrives while a button is held, and the hover colours
    // would not follow the pointer.
    setMouseTracking(true);
    setAutoDefault(false);  // Enter opens the chooser instead
    setFocusPolicy(Qt::StrongFocus);
    // Space and the accessible press action end in clicked(); the mouse
    // opens on the press and never clicks.
    connect(this, &QPushButton::clicked, this, &CBrowseButton::OpenChooser);
}

CBrowseButton::Request CBrowseButton::MakeRequest() const {
    Request request;
    request.mode = mode_;
    // In file mode the filter string is turned by TranslateFileFilter into one Qt name filter per
    // entry.
    if (mode_ == kFileMode) {
        for (const std::string& entry : TranslateFileFilter(kFileFilter))
            request.filters << QString::fromStdString(entry);
        request.initialName = QString::fromLatin1(kInitialName);
    } else {
        request.title = QString::fromUtf8(kFolderTitle);
        // The folder chooser starts at the current caption, so it reopens where the last choice
        // was made.
        request.startPath = text();
    }
    return request;
}

void CBrowseButton::OpenChooser() {
    // The chooser is modal and runs its own event loop, so a second press or key could arrive
    // meanwhile; opening_ keeps it from opening a second chooser.
    if (opening_ || !chooser_) return;
    opening_ = true;
    const QString path = chooser_(MakeRequest(), this);
    opening_ = false;
    // Nothing chosen leaves the caption as it was and emits nothing.
    if (path.isEmpty()) return;
    setText(path);
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
    // Emitted after setText(), so a receiver reading the caption sees the new path.
    if (mode_ != kFileMode) emit folderChosen();
}

// The frame is drawn on the top, bottom and left only; with a width of 100, right is 91, so
// columns 92 to 99 stay open.
void CBrowseButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.setClipPath(corners);
    painter.fillRect(rect(), Qt::white);

    const QColor frame = hovered_ ? kHoverFrameColor : kFrameColor;
    const int right = width() - kOpenRight - 1;
    const int bottom = height() - 1;
    painter.fillRect(QRect(QPoint(0, 0), QPoint(right, 0)), frame);
    painter.fillRect(QRect(QPoint(0, bottom), QPoint(right, bottom)), frame);
    painter.fillRect(QRect(QPoint(0, 0), QPoint(0, bottom)), frame);

    const QRect textArea(kTextIndent, 0, width() - kTextIndent - kOpenRight, height());
    painter.setPen(hovered_ ? kHoverTextColor : kTextColor);
    painter.setFont(font());
    // Middle elision keeps both the start and the file name of a long path in view.
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, textArea.width()));

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // Inset 2 pixels and ending before the open right side, like the frame.
        focus.rect = QRect(2, 2, width() - kOpenRight - 3, height() - 4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void CBrowseButton::mousePressEvent(QMouseEvent* event) {
    // Only the left button opens the chooser; the others keep the base behaviour.
    if (event->button() != Qt::LeftButton) return QPushButton::mousePressEvent(event);
    event->accept();
    OpenChooser();
}

void CBrowseButton::mouseReleaseEvent(QMouseEvent* event) {
    // The press already opened the chooser; the release must not click.
    if (event->button() == Qt::LeftButton) return event->accept();
    QPushButton::mouseReleaseEvent(event);
}

void CBrowseButton::mouseMoveEvent(QMouseEvent* event) {
    SetHovered(true);
    QPushButton::mouseMoveEvent(event);
}

void CBrowseButton::leaveEvent(QEvent* event) {
    SetHovered(false);
    QPushButton::leaveEvent(event);
}

// Repaints only when the hover state really changes, not on every mouse move.
void CBrowseButton::SetHovered(bool on) {
    if (hovered_ == on) return;
    hovered_ = on;
    update();
}

void CBrowseButton::keyPressEvent(QKeyEvent* event) {
    // Accepted here, so Enter opens the chooser rather than reaching a default button of the
    // dialog around it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        OpenChooser();
        return;
    }
    QPushButton::keyPressEvent(event);
}
