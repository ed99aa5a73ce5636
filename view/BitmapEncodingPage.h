#pragma once
// CBitmapEncodingPage: the "BMP/DIB" page of the save-screen dialog (template 384), a child dialog
// that chooses how a bitmap file is encoded: "RGB(没有压缩)" (index 0) or "RLE 8" (index 1). The
// choice is remembered in "DialogDefaults.ini" once a save has succeeded.
#include "fw/ui/ComboBox.h"
#include "gfx/Dib.h"
#include "view/PersistentDialog.h"

class CBitmapEncodingPage : public CPersistentDialog {
public:
    enum : UINT { IDD = 384, IDC_ENCODING = 2078 };
    // The encodings, as the combo's indexes.
    enum : int { ENCODING_RGB = 0, ENCODING_RLE8 = 1 };

    explicit CBitmapEncodingPage(CDialog* parent = nullptr);
    ~CBitmapEncodingPage() override;

    void DoDataExchange(CDataExchange* pDX) override;
    // Starts on "RLE 8", then the remembered choice.
    BOOL OnInitDialog() override;

    // The chosen encoding: ENCODING_RGB, ENCODING_RLE8 or -1 when nothing is chosen.
    int GetEncoding() const { return m_comboEncoding.GetCurSel(); }
    // The rendered picture (red, green, blue and alpha per pixel, bottom row first) as a bitmap
    // in the chosen encoding: none when nothing is chosen (the dialog then writes nothing).
    PackedDib EncodePicture(const BYTE* pixels, int bitsPerPixel, int width, int height) const;

    CComboBox m_comboEncoding;
};
