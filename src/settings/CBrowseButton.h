#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <functional>

// A flat button that chooses a file (or a folder) and shows the chosen path
// as its caption; the owner reads the caption. The left mouse button opens
// the chooser as it goes down. Space and Enter open it too, so that it can
// be used without a mouse.
class CBrowseButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kFileMode = 1;
    static constexpr int kFolderMode = 0;

    // What the chooser is asked for.
    struct Request {
        int mode = kFileMode;
        QString title;        // the folder chooser's title
        QString startPath;    // where the folder chooser starts
        QStringList filters;  // the file dialog's name filters
        QString initialName;  // the file dialog's initial name
    };
    // Shows the chooser; returns the chosen path, empty when nothing was chosen.
    using Chooser = std::function<QString(const Request& request, QWidget* parent)>;

    static inline const QColor kFrameColor{240, 240, 226};
    static inline const QColor kHoverFrameColor{208, 208, 194};
    static inline const QColor kTextColor{144, 144, 144};
    static inline const QColor kHoverTextColor{255, 160, 122};
    static constexpr double kCornerRadius = 2.5;  // a 5 x 5 corner
    static constexpr int kOpenRight = 8;          // the frame leaves this much open on the right
    static constexpr int kTextIndent = 4;

    explicit CBrowseButton(QWidget* parent = nullptr);

    // 1 chooses a file, anything else a folder.
    void SetMode(int mode) { mode_ = mode; }
    int Mode() const { return mode_; }
    void SetChooser(Chooser chooser) { chooser_ = std::move(chooser); }
    bool IsHovered() const { return hovered_; }

    // The request for the current mode and caption.
    Request MakeRequest() const;
    // Runs the chooser; a chosen path becomes the caption.
    void OpenChooser();

signals:
    // A folder was chosen (folder mode only), after the caption changed.
    void folderChosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetHovered(bool on);

    int mode_ = kFileMode;
    bool hovered_ = false;
    bool opening_ = false;
    Chooser chooser_;
};
