#pragma once
// One group-code pair of a DXF file's ENTITIES section as the reader collected it: the code, the
// value line as read, and the colour code the second pass stamps on it (0 until then).
#include <cstdint>

#include "fw/String.h"

class CDXFCodePair {
public:
    CDXFCodePair() = default;
    CDXFCodePair(int16_t code, const CString& value) : m_nCode(code), m_strValue(value) {}

    int16_t m_nCode = 0;
    CString m_strValue;
    int16_t m_nColor = 0;
};
