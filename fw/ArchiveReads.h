#pragma once
// One value read from an archive as an expression, for records that read field by field.
#include <cstdint>

#include "fw/Archive.h"
#include "fw/String.h"

inline int32_t ReadRecordInt(CArchive& ar) {
    int32_t v = 0;
    ar >> v;
    return v;
}

inline float ReadRecordFloat(CArchive& ar) {
    float v = 0.0f;
    ar >> v;
    return v;
}

inline CString ReadRecordText(CArchive& ar) {
    CString v;
    ar >> v;
    return v;
}
