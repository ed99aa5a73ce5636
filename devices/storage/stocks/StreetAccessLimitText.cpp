/*
 * Settles the limit in one pass: it is taken from the text, and a value of 0 or more ends the work
 * there.
 */
#include "devices/storage/stocks/StreetAccessLimitText.h"

#include <cstdlib>

#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {
constexpr UINT kNegativeStreetLimitMessage = 11863;
} // namespace

void ReadStreetAccessLimit(CGeneralDialog* sheet, int row, CString& text, int& limit) {
    // atoi stops at the first character that is no digit: "12ab" gives 12, and empty or wordy text
    // gives 0, which passes without a message.
    if (sheet) limit = std::atoi(text.c_str());
    if (limit >= 0) return;
    UiMessageBox(LoadUiString(kNegativeStreetLimitMessage, "IDS_ERROR_MAX_STREET_ACCESS_MUST_BE_0_OR_POSITIVE_INTEGER")
                     .c_str());
    limit = 0;
    text = CString("0");
    if (!sheet) return;
    CGeneralDialogPage4& page = sheet->m_parameterPage;
    page.m_strParam[row] = text;
    if (page.IsOpen()) page.SetDlgItemText(CGeneralDialogPage4::kParamEditIds[row], "0");
}
