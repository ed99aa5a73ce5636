/*
 * Paints a label from its stored text and colour kind, so a change of kind only stores the number
 * and asks for a repaint.
 */
#include "qt/QtLabelWindow.h"

#include <QPainter>

namespace {
// A label font: 11 pixels high, normal weight, a proportional face.
QFont LabelFont(const QString& face) {
    QFont font(face);
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif, QFont::PreferDefault);
    return font;
}
}  // namespace

QtLabelWindow::QtLabelWindow(const QString& text, int colorKind, QWidget* parent)
    : QWidget(parent), m_text(text), m_nColorKind(colorKind) {
    // Mouse events over the label go on to the parent view beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt skips erasing the background, so paintEvent has to fill every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    // An explicitly hidden child stays hidden when its parent is shown, until show() is called on
    // it.
    hide();
}

QFont QtLabelWindow::MeasuringFont() { return LabelFont(QString::fromUtf8("ＭＳ 明朝")); }

QFont QtLabelWindow::PaintingFont() { return LabelFont(QStringLiteral("SimSun")); }

QColor QtLabelWindow::Background(int colorKind) {
    return colorKind == 1 ? QColor(225, 225, 238) : QColor(238, 205, 119);
}

void QtLabelWindow::SetColorKind(int colorKind) {
    m_nColorKind = colorKind;
    update();
}

void QtLabelWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect all = rect();
    painter.fillRect(all, Background(m_nColorKind));
    painter.setPen(Qt::black);
    painter.drawRect(all.adjusted(0, 0, -1, -1));  // the window's border
    painter.setFont(PaintingFont());
    painter.drawText(all.adjusted(1, 1, -1, -1), Qt::AlignHCenter | Qt::AlignTop, m_text);
}
