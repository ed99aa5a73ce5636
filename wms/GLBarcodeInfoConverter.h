#pragma once
// CGLBarcodeInfoConverter: the device that rewrites codes by its table. This is its least form:
// the runtime class and the table of reference codes and the codes they become, with its lookup;
// its table file, sheet, drawing and record come with the device itself.
#include <map>

#include "core/GLElement.h"

class CGLBarcodeInfoConverter : public CGLElement {
    KX_DECLARE_SERIAL(CGLBarcodeInfoConverter)
public:
    static constexpr const char* kNamePrefix = "BARCORD_CONVERTER_";

    CGLBarcodeInfoConverter() = default;
    bool IsSteppable() override { return false; }

    // The code the reference code becomes: TRUE with it when the table holds the reference code,
    // FALSE (converted emptied) otherwise.
    virtual BOOL LookupCode(const CString& code, CString& converted);
    void SetCode(const CString& code, const CString& converted) { m_codes[code] = converted; }

private:
    std::map<CString, CString> m_codes;
};
