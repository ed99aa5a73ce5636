#pragma once
// A printer choice of the system (PageSetupRequest) on Qt's printers: the settings record is the
// page layout as one line of text ("page size id;orientation;left;top;right;bottom", millimetres).
#include <QPageLayout>
#include <QPrinter>
#include <vector>

#include "fw/ui/UiHost.h"

std::vector<BYTE> PageLayoutBytes(const QPageLayout& layout);
bool PageLayoutFromBytes(const std::vector<BYTE>& bytes, QPageLayout& layout);

// Fills the request from the printer it names (the default printer, or Qt's PDF printer when
// there is none, for an empty name); IDOK or IDCANCEL with request.error.
int LoadQtPrinter(PageSetupRequest& request);
// The request's page as a Qt page layout.
QPageLayout PageLayoutOf(const PageSetupRequest& request);
// Points a printer at the request's printer and page (nothing for an empty request).
void ApplyPrinterChoice(QPrinter& printer, const PageSetupRequest& request);
