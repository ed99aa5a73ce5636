/*
 * Translates between a page setup request and Qt's printers and page layouts. LoadQtPrinter fills
 * a request from a printer, and ApplyPrinterChoice goes the other way, using either the request's
 * separate fields or its settings record. Request lengths are whole thousandths of an inch while
 * Qt is asked for millimetres, so lengths pass through the two conversion helpers. The record is
 * written by PageLayoutBytes and checked field by field when PageLayoutFromBytes reads it.
 */
#include "qt/QtPrinterChoice.h"

#include <QPageSize>
#include <QPrinterInfo>
#include <QStringList>
#include <cmath>

namespace {

QString Q(const CString& s) { return QString::fromUtf8(s.c_str()); }
CString C(const QString& s) { return CString(s.toUtf8().toStdString()); }

// Qt gives sizes in inches to two places only: lengths go through millimetres.
int Thousandths(double millimetres) { return int(std::lround(millimetres / 0.0254)); }
// The round trip is not exact: 210 mm becomes 8268 thousandths, which comes back as 210.0072 mm.
double Millimetres(int thousandths) { return thousandths * 0.0254; }

// The paper sizes offered when the printer names none (Qt's PDF printer).
QList<QPageSize> CommonPageSizes() {
    QList<QPageSize> sizes;
    for (QPageSize::PageSizeId id : {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B4, QPageSize::B5,
                                     QPageSize::Letter, QPageSize::Legal, QPageSize::Executive})
        sizes << QPageSize(id);
    return sizes;
}

}  // namespace

std::vector<BYTE> PageLayoutBytes(const QPageLayout& layout) {
    QMarginsF m = layout.margins(QPageLayout::Millimeter);
    QString text = QString("%1;%2;%3;%4;%5;%6")
                       .arg(int(layout.pageSize().id()))
                       .arg(int(layout.orientation()))
                       .arg(m.left())
                       .arg(m.top())
                       .arg(m.right())
                       .arg(m.bottom());
    QByteArray bytes = text.toUtf8();
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

bool PageLayoutFromBytes(const std::vector<BYTE>& bytes, QPageLayout& layout) {
    QStringList parts =
        QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())).split(';');
    // An empty record splits into one empty part and so fails here too.
    if (parts.size() != 6) return false;
    bool ok = true;
    int values[2];
    double margins[4];
    // Both loops stop at the first field that does not parse, leaving later values unset. That is
    // why !ok has to be the first test below.
    for (int i = 0; i < 2 && ok; ++i) values[i] = parts[i].toInt(&ok);
    for (int i = 0; i < 4 && ok; ++i) margins[i] = parts[i + 2].toDouble(&ok);
    // The Custom id is refused because the record holds no dimensions to build such a page from.
    if (!ok || values[0] < 0 || values[0] > int(QPageSize::LastPageSize) || values[0] == int(QPageSize::Custom) ||
        (values[1] != int(QPageLayout::Portrait) && values[1] != int(QPageLayout::Landscape)))
        return false;
    // Written as a negated range so that NaN fails as well; a plain "v < 0 || v >= 1000" would let
    // it through.
    for (double v : margins)
        if (!(v >= 0.0 && v < 1000.0)) return false;
    layout = QPageLayout(QPageSize(QPageSize::PageSizeId(values[0])), QPageLayout::Orientation(values[1]),
                         QMarginsF(margins[0], margins[1], margins[2], margins[3]), QPageLayout::Millimeter);
    // The layout has been assigned by now, so a false result from here leaves it changed, while
    // the earlier failures leave it untouched.
    return layout.isValid();
}

// Results are collected in a separate request and copied over at the end, so a failure changes
// nothing in the caller's request but its error. A null info is no failure when the name was
// empty: the work goes on with a default QPrinter and the common paper sizes.
int LoadQtPrinter(PageSetupRequest& request) {
    request.error = 0;
    QPrinterInfo info;
    if (!request.deviceName.IsEmpty()) {
        info = QPrinterInfo::printerInfo(Q(request.deviceName));
        if (info.isNull()) {
            request.error = PageSetupRequest::PDERR_PRINTERNOTFOUND;
            return IDCANCEL;
        }
    } else {
        info = QPrinterInfo::defaultPrinter();
    }
    QPageLayout layout;
    // A record in the request takes precedence over the printer's own layout, though the paper
    // list below still comes from the printer.
    if (!request.deviceMode.empty()) {
        if (!PageLayoutFromBytes(request.deviceMode, layout)) {
            request.error = PageSetupRequest::PDERR_DNDMMISMATCH;
            return IDCANCEL;
        }
    } else {
        QPrinter printer;
        if (!info.isNull()) printer.setPrinterName(info.printerName());
        layout = printer.pageLayout();
    }
    QList<QPageSize> sizes = info.isNull() ? QList<QPageSize>() : info.supportedPageSizes();
    if (sizes.isEmpty()) sizes = CommonPageSizes();
    PageSetupRequest loaded;
    loaded.deviceName = info.isNull() ? CString() : C(info.printerName());
    loaded.sources = {"自动选择"};
    int paper = -1;
    for (const QPageSize& size : sizes) {
        // Taken before the push, the count is the index of the entry about to be added: a match on
        // the third size gives 2.
        if (size.id() == layout.pageSize().id()) paper = int(loaded.papers.size());
        QSizeF mm = size.size(QPageSize::Millimeter);
        loaded.papers.push_back({C(size.name()), Thousandths(mm.width()), Thousandths(mm.height())});
    }
    // The layout's page is not among the offered sizes, so it is appended to give paper a valid
    // index. After the eight common sizes that index is 8.
    if (paper < 0) {
        paper = int(loaded.papers.size());
        QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
        loaded.papers.push_back({C(layout.pageSize().name()), Thousandths(mm.width()), Thousandths(mm.height())});
    }
    loaded.paper = paper;
    loaded.orientation = layout.orientation() == QPageLayout::Landscape ? PageSetupRequest::DMORIENT_LANDSCAPE
                                                                        : PageSetupRequest::DMORIENT_PORTRAIT;
    QMarginsF m = layout.margins(QPageLayout::Millimeter);
    loaded.margins = {Thousandths(m.left()), Thousandths(m.top()), Thousandths(m.right()), Thousandths(m.bottom())};
    loaded.deviceMode = PageLayoutBytes(layout);
    // Replaces the whole request, so fields not filled above take the values of a new
    // PageSetupRequest.
    request = loaded;
    return IDOK;
}

QPageLayout PageLayoutOf(const PageSetupRequest& request) {
    // Stays A4 when the paper index is negative or past the end of the list.
    QPageSize size(QPageSize::A4);
    if (request.paper >= 0 && size_t(request.paper) < request.papers.size()) {
        const PrinterPaper& paper = request.papers[size_t(request.paper)];
        const QSizeF mm(Millimetres(paper.width), Millimetres(paper.height));
        // The match is fuzzy because rounding has shifted the sizes: A4 arrives as 8268 by 11693,
        // about 210.007 by 297.002 mm. A size near no standard one becomes a custom page under the
        // paper's own name.
        QPageSize::PageSizeId id = QPageSize::id(mm, QPageSize::Millimeter, QPageSize::FuzzyMatch);
        size = id != QPageSize::Custom ? QPageSize(id) : QPageSize(mm, QPageSize::Millimeter, Q(paper.name));
    }
    const UiRect& m = request.margins;
    return QPageLayout(size,
                       request.orientation == PageSetupRequest::DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                                   : QPageLayout::Portrait,
                       QMarginsF(Millimetres(m.left), Millimetres(m.top), Millimetres(m.right), Millimetres(m.bottom)),
                       QPageLayout::Millimeter);
}

void ApplyPrinterChoice(QPrinter& printer, const PageSetupRequest& request) {
    // An unknown printer name is skipped without an error, and the page is still applied to the
    // printer already set.
    if (!request.deviceName.IsEmpty() && !QPrinterInfo::printerInfo(Q(request.deviceName)).isNull())
        printer.setPrinterName(Q(request.deviceName));
    QPageLayout layout;
    // With papers present the request's separate fields decide and the record is not read. A
    // record that does not parse leaves the printer's layout as it was.
    if (!request.papers.empty()) printer.setPageLayout(PageLayoutOf(request));
    else if (!request.deviceMode.empty() && PageLayoutFromBytes(request.deviceMode, layout))
        printer.setPageLayout(layout);
}
