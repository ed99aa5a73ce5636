#pragma once
// CShkaDataTemp: the retrieval instructions read and not yet allocated (CShkaSijiData, owned).
#include "fw/List.h"
#include "fw/Object.h"

class CShkaDataTemp : public CObject {
    KX_DECLARE_SERIAL(CShkaDataTemp)
public:
    CShkaDataTemp() = default;
    ~CShkaDataTemp() override { DeleteAll(); }
    CShkaDataTemp(const CShkaDataTemp&) = delete;
    CShkaDataTemp& operator=(const CShkaDataTemp&) = delete;

    void Serialize(CArchive& ar) override;
    void DeleteAll();

    CObList m_list{10};
};
