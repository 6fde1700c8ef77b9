#pragma once

#include <QByteArray>
#include <QWidget>
#include <cstddef>
#include <string>

#include "ticker/core/PixelSurface.h"

// The banner at the strip's left end: a picture (GIF, JPEG, PNG or BMP) shown
// at its own size on white, and the link that a double click on the strip
// opens. It takes no mouse input at all, so clicks on it reach the strip
// (drag, popup menu, double click).
//
// Pictures come from the sponsors' servers, so they are treated as hostile:
// a file is read only when it is a regular file under kMaxFileBytes, and a
// picture's size is checked from its header before anything is decoded.
class CPictureStatic : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 88;
    static constexpr int kHeight = 31;
    // The built-in banner is the resource ":/typegif/177".
    static constexpr int kBuiltInBannerId = 177;
    static constexpr int kMaxSide = 4096;
    static constexpr long long kMaxPixels = 4LL * 1024 * 1024;
    static constexpr std::size_t kMaxFileBytes = 8u * 1024 * 1024;

    explicit CPictureStatic(QWidget* parent = nullptr);

    // Shows the built-in banner; the link is left alone. False when the
    // resource is missing or does not decode: the caller reports that
    // ("cant load resource", owned by the strip).
    bool LoadBuiltInBanner();
    // Frees the old picture first, then loads `path` (UTF-8). A missing,
    // unreadable or oversized file, a directory or a FIFO leave the control
    // empty without a word; a file that does not decode is treated as
    // LoadFromMemory treats it.
    bool SetPictureFromFile(const std::string& path);
    // Decodes a picture from memory, its format told by its content. On
    // failure the control is left empty and, the first time in a run only,
    // a modeless "cant oleload pict" box says so; it never waits for the user.
    bool LoadFromMemory(const QByteArray& bytes);

    void SetLink(const std::string& link) { link_ = link; }
    std::string GetLink() const { return link_; }

    // The decoded picture at its own size (pixels 0x00RRGGBB), empty when
    // none is shown.
    const PixelSurface& Picture() const { return picture_; }

    // Where the built-in banner leads: the maker's web server.
    static std::string BuiltInLink();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Clear();

    PixelSurface picture_;
    PixelSurface canvas_;  // the control's face, redrawn on each paint
    std::string link_;
};
