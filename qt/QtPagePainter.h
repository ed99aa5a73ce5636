#pragma once
// A printed page (or a preview page, or an image standing for one) as the system's page code
// draws on it: a QPainter over a page of the given size in device pixels.
#include <QPainter>

#include "fw/ui/UiHost.h"

class QtPagePainter : public UiPagePainter {
public:
    QtPagePainter(QPainter& painter, int pageWidth, int pageHeight, bool preview = false)
        : m_painter(painter), m_width(pageWidth), m_height(pageHeight), m_preview(preview) {}
    int PageWidth() const override { return m_width; }
    int PageHeight() const override { return m_height; }
    bool IsPreview() const override { return m_preview; }
    BOOL DrawImage(const UiImage& image, const UiRect& target) override;

private:
    QPainter& m_painter;
    int m_width, m_height;
    bool m_preview;
};
