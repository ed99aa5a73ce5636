#pragma once
// A device-name label of a 3D view on the desktop: a small frameless child of the GL view with a
// one-pixel border that paints its text centred on the background of its colour kind. It takes
// no input (the label window is disabled).
#include <QString>
#include <QWidget>

class QtLabelWindow : public QWidget {
public:
    QtLabelWindow(const QString& text, int colorKind, QWidget* parent);
    void SetColorKind(int colorKind);
    int ColorKind() const { return m_nColorKind; }
    const QString& Text() const { return m_text; }
    // The fonts of the labels: the one that measures them and the one that paints them (matched
    // to the fonts of the machine by fontconfig).
    static QFont MeasuringFont();
    static QFont PaintingFont();
    // The background of a colour kind.
    static QColor Background(int colorKind);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    int m_nColorKind;
};
