#pragma once
// CLabelDataInfo1: a record of twelve texts and an object list (owned) that only the model file
// brings.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

class CLabelDataInfo1 : public CObject {
    KX_DECLARE_SERIAL(CLabelDataInfo1)
public:
    static constexpr int kTextCount = 12;

    CLabelDataInfo1() = default;
    ~CLabelDataInfo1() override;
    CLabelDataInfo1(const CLabelDataInfo1&) = delete;
    CLabelDataInfo1& operator=(const CLabelDataInfo1&) = delete;

    // Texts 1 to 7, 10, 8, 9, 11, 12, then the list.
    void Serialize(CArchive& ar) override;

    CString m_strTexts[kTextCount];  // texts 1 to 12
    CObList m_list{10};
};
