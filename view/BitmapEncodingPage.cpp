/*
 * Lets the user pick a bitmap encoding and turns rendered pixels into a DIB accordingly. The combo
 * index is itself the encoding value, so item order, the enum and the remembered text must agree.
 */
#include "view/BitmapEncodingPage.h"

#include "fw/ui/DataExchange.h"

namespace {
const PersistentControlDefault kRemembered[] = {{CBitmapEncodingPage::IDC_ENCODING, "1"}};
}  // namespace

CBitmapEncodingPage::CBitmapEncodingPage(CDialog* parent) : CPersistentDialog(IDD, parent) {
    AddControl(0, ControlKind::Static, "编码", {8, 13, 63, 23});
    DialogControl& combo = AddControl(IDC_ENCODING, ControlKind::Combo, "", {68, 12, 145, 106}, StyleDropList);
    combo.items = {"RGB(没有压缩)", "RLE 8"};
}

CBitmapEncodingPage::~CBitmapEncodingPage() = default;

void CBitmapEncodingPage::DoDataExchange(CDataExchange* pDX) {
    CPersistentDialog::DoDataExchange(pDX);
    m_comboEncoding.Attach(this, IDC_ENCODING);
}

BOOL CBitmapEncodingPage::OnInitDialog() {
    CPersistentDialog::OnInitDialog();
    // Must precede RestoreControlValues, which would otherwise have its restored choice
    // overwritten.
    SetCurSel(IDC_ENCODING, ENCODING_RLE8);
    AddControls(1, kRemembered);
    RestoreControlValues();
    return TRUE;
}

PackedDib CBitmapEncodingPage::EncodePicture(const BYTE* pixels, int bitsPerPixel, int width, int height) const {
    const int encoding = GetEncoding();
    // Without this check, -1 (no selection) would pass as FALSE below and produce an uncompressed
    // bitmap.
    if (encoding != ENCODING_RGB && encoding != ENCODING_RLE8) return {};
    return RawToDIB(pixels, bitsPerPixel, encoding == ENCODING_RLE8 ? TRUE : FALSE, width, height);
}
