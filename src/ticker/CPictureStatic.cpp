#include "CPictureStatic.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QPainter>
#include <string_view>
#include <utility>

#include "feeds/ServiceHosts.h"
#include "storage/CappedFile.h"
#include "ticker/core/PicturePlacement.h"
#include "ticker/core/PictureTruncation.h"

namespace {

// Qt's own ceiling for one decoded image, in MiB: above what kMaxPixels
// needs, far below what a lying header could ask for.
constexpr int kAllocationLimitMiB = 32;

bool SizeAllowed(const QSize& size) {
    return size.width() > 0 && size.height() > 0 && size.width() <= CPictureStatic::kMaxSide &&
           size.height() <= CPictureStatic::kMaxSide &&
           static_cast<long long>(size.width()) * size.height() <= CPictureStatic::kMaxPixels;
}

bool FormatAllowed(const QByteArray& format) {
    return format == "gif" || format == "jpeg" || format == "png" || format == "bmp";
}

// The first frame of the picture in `bytes`, laid on white (transparent
// parts show the control's background), into `out`.
bool Decode(const QByteArray& bytes, PixelSurface& out) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return false;
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kAllocationLimitMiB);
    // Format and size come from the header alone; nothing is decoded yet.
    if (!FormatAllowed(reader.format()) || !SizeAllowed(reader.size())) return false;
    if (PictureTruncation::IsTruncated(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        return false;
    }
    QImage image;
    if (!reader.read(&image) || !SizeAllowed(image.size())) return false;

    QImage face(image.size(), QImage::Format_RGB32);
    face.fill(Qt::white);
    {
        QPainter painter(&face);
        painter.drawImage(0, 0, image);
    }
    if (!out.Create(face.width(), face.height())) return false;
    for (int y = 0; y < face.height(); ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(face.constScanLine(y));
        std::uint32_t* to = out.Pixels() + static_cast<std::size_t>(y) * out.Width();
        for (int x = 0; x < face.width(); ++x) to[x] = from[x] & 0xFFFFFFu;
    }
    return true;
}

// A broken sponsor picture would come back with every info entry, so it is
// reported once per run, and without a modal loop: the strip keeps running
// and nothing waits for the click.
void NoticeUndecodablePicture() {
    static bool shown = false;
    if (shown) return;
    shown = true;
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("info"),
                                QStringLiteral("cant oleload pict"), QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_QuitOnClose, false);
    box->setModal(false);
    box->show();
}

}  // namespace

CPictureStatic::CPictureStatic(QWidget* parent) : QWidget(parent) {
    // Clicks belong to the strip, which finds no child under them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(kWidth, kHeight);
}

std::string CPictureStatic::BuiltInLink() {
    return std::string("http://") + ServiceHosts::kMakerWeb + "/";
}

void CPictureStatic::Clear() {
    picture_ = PixelSurface();
    update();
}

bool CPictureStatic::LoadBuiltInBanner() {
    QFile resource(QStringLiteral(":/typegif/%1").arg(kBuiltInBannerId));
    if (!resource.open(QIODevice::ReadOnly)) {
        Clear();
        return false;
    }
    return LoadFromMemory(resource.readAll());
}

bool CPictureStatic::SetPictureFromFile(const std::string& path) {
    Clear();
    std::string bytes;
    if (CappedFile::Read(path, kMaxFileBytes, bytes) != CappedFile::Status::Ok) return false;
    // The bytes outlive the call; no copy is needed.
    return LoadFromMemory(
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

bool CPictureStatic::LoadFromMemory(const QByteArray& bytes) {
    PixelSurface decoded;
    if (!Decode(bytes, decoded)) {
        Clear();
        NoticeUndecodablePicture();
        return false;
    }
    picture_ = std::move(decoded);
    update();
    return true;
}

void CPictureStatic::paintEvent(QPaintEvent*) {
    if (canvas_.Width() != width() || canvas_.Height() != height())
        canvas_.Create(width(), height());
    if (canvas_.Empty()) return;
    PicturePlacement::Paint(picture_, canvas_);
    const QImage image(reinterpret_cast<const uchar*>(canvas_.Pixels()), canvas_.Width(),
                       canvas_.Height(), canvas_.Width() * 4, QImage::Format_RGB32);
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}
