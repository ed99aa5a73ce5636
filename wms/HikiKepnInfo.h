#pragma once
// CHikiKepnInfo: the instructions left without enough stock (CHikiDataListEntry), written to the
// shortage file and then deleted.
#include "fw/List.h"
#include "fw/Object.h"

class CHikiKepnInfo : public CObject {
    KX_DECLARE_SERIAL(CHikiKepnInfo)
public:
    CHikiKepnInfo() = default;
    ~CHikiKepnInfo() override { DeleteAll(); }
    CHikiKepnInfo(const CHikiKepnInfo&) = delete;
    CHikiKepnInfo& operator=(const CHikiKepnInfo&) = delete;

    void Serialize(CArchive& ar) override;
    void DeleteAll();

    CObList m_list{10};
};
