#pragma once
// CLabelDataInfoEntry: a record of six texts and an object list (owned) that only the model file
// brings.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

class CLabelDataInfoEntry : public CObject {
    KX_DECLARE_SERIAL(CLabelDataInfoEntry)
public:
    static constexpr int kTextCount = 6;

    CLabelDataInfoEntry() = default;
    ~CLabelDataInfoEntry() override;
    CLabelDataInfoEntry(const CLabelDataInfoEntry&) = delete;
    CLabelDataInfoEntry& operator=(const CLabelDataInfoEntry&) = delete;

    // The six texts in order, then the list.
    void Serialize(CArchive& ar) override;

    CString m_strTexts[kTextCount];
    CObList m_list{10};
};
