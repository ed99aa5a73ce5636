#include "qt/QtPagePainter.h"

#include "qt/QtImages.h"

BOOL QtPagePainter::DrawImage(const UiImage& image, const UiRect& target) {
    QImage picture = ToQImage(image);
    if (picture.isNull() || target.IsEmpty() || !m_painter.isActive()) return FALSE;
    // Colour on colour: every target pixel takes one source pixel, no smoothing.
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter.drawImage(QRect(target.left, target.top, target.Width(), target.Height()), picture);
    return TRUE;
}
