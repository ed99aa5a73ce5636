#include "qt/QtImages.h"

#include <cstring>

QImage ToQImage(const UiImage& image) {
    if (image.IsEmpty()) return QImage();
    QImage::Format format = QImage::Format_RGB32;
    if (image.bitsPerPixel == 24) format = QImage::Format_BGR888;
    else if (image.bitsPerPixel == 16) format = QImage::Format_RGB555;
    else if (image.bitsPerPixel != 32) return QImage();
    if (image.stride <= 0 ||
        image.bits.size() < size_t(image.stride) * size_t(image.height - 1) + size_t(image.width) * size_t(image.bitsPerPixel / 8))
        return QImage();
    QImage view(image.bits.data(), image.width, image.height, image.stride, format);
    // The view borrows the caller's pixels; a conversion to its own format would borrow them too,
    // and a painter recording a page (print preview) keeps the picture after they are gone.
    if (format == QImage::Format_RGB32) return view.copy();
    return view.convertToFormat(QImage::Format_RGB32);
}

UiImage FromQImage(const QImage& source) {
    UiImage out;
    if (source.isNull()) return out;
    QImage img = source.convertToFormat(QImage::Format_RGB32);
    out.width = img.width();
    out.height = img.height();
    out.bitsPerPixel = 32;
    out.stride = out.width * 4;
    out.bits.resize(size_t(out.stride) * size_t(out.height));
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.bits.data() + size_t(out.stride) * size_t(y), img.constScanLine(y), size_t(out.stride));
    return out;
}
