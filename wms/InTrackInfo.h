#pragma once
// InTrackInfo: a record of the in-track's older arrival list. Models still carry the list; nothing
// reads or fills it besides the model file.
#include "fw/Object.h"
#include "fw/String.h"

class InTrackInfo : public CObject {
    KX_DECLARE_SERIAL(InTrackInfo)
public:
    InTrackInfo() = default;

    // The four fields in order, without a version word.
    void Serialize(CArchive& ar) override;

    int m_nFirst = 0;
    int m_nSecond = 0;
    CString m_strText;
    int m_nThird = 0;
};
