#pragma once
// CLabelDataTemp: the label lines read (CLabelData); the host deletes a line when allocation has
// used it up, and every line left when it empties the list.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

class CLabelData;

class CLabelDataTemp : public CObject {
    KX_DECLARE_SERIAL(CLabelDataTemp)
public:
    CLabelDataTemp() = default;
    ~CLabelDataTemp() override { DeleteAll(); }
    CLabelDataTemp(const CLabelDataTemp&) = delete;
    CLabelDataTemp& operator=(const CLabelDataTemp&) = delete;

    void Serialize(CArchive& ar) override;
    void DeleteAll();

    // The first line of the product, or none.
    CLabelData* FindByProductCode(const CString& code) const;
    // Takes the line out of the list and deletes it; nothing when it is not in the list.
    void RemoveAndDelete(CLabelData* label);

    CObList m_list{10};
};
